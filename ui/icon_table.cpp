/*
 * Pairs the main frame's icon id with its compiled-in path.
 */
#include "ui/icon_table.h"

#include "ui/resource.h"
#include "ui/resources/resources.h"

IconTable VantrelIconTable() {
    InitVantrelResources();
    return {{IDR_MAINFRAME, kVantrelIconPath}};
}
