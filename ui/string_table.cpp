#include "ui/string_table.h"

#include "ui/resource.h"

StringTable VantrelStringTable() {
    return {
        {IDS_ABOUTBOX, "&About Vantrel..."},
        {IDP_SOCKETS_INIT_FAILED, "Windows sockets initialization failed."},
    };
}
