#include "ui/resources/resources.h"

// The icon is linked into the program as a resource of its own, which needs no registration.
void InitVantrelResources() {}
