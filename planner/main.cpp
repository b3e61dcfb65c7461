// ORVMENU, the book planner: loads the settings, runs the BOOK OUTLINE until
// Escape, and always ends with status 0.
#include "planner/outline.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"

int main() {
    load_config();
    run_menu();
    close_output();
    free_caches();
    return 0;
}
