#include "ui/resources/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the generated registration function, which lives in the global
// namespace; so this function must live there too.
void InitVantrelResources() { Q_INIT_RESOURCE(vantrel); }
