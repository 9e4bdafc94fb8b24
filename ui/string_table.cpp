/*
 * Pairs resource ids with the menu and message texts, built anew on each call.
 */
#include "ui/string_table.h"

#include "ui/resource.h"

StringTable VantrelStringTable() {
    return {
        {IDS_ABOUTBOX, "&About Vantrel..."},
        {IDS_ALLCAMERAS, "A&ll cameras..."},
        {IDP_SOCKETS_INIT_FAILED, "Windows sockets initialization failed."},
    };
}
