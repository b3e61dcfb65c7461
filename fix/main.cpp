// ORVFIX, the record-correction utility, started with one command word:
//   ORVFIX UPDATE   reconciles the dates of birth of the name list and records
//   ORVFIX REDNDT   merges a redundant person into the person who is kept
// Any other command line does nothing. The exit status is always 0.
#include "fix/redundant.h"
#include "platform/dos_file.h"
#include "shared/birth_dates.h"
#include "shared/caches.h"
#include "shared/config.h"
#include "shared/report_writer.h"
#include "shared/screen_kit.h"

#include <string>

int main(int argc, char** argv) {
    load_config();
    const std::string word = argc == 2 ? argv[1] : "";
    if (word == "UPDATE" || word == "REDNDT") {
        // Everything ORVFIX shows is on the plain screen, the output
        // engine's pause included.
        report.output = &dos::std_out();
        clear_screen();
        if (word == "UPDATE") {
            reconcile_birth_dates(ReconcileScreens::Teletype);
        } else {
            correct_misspelled_names();
        }
        clear_screen();
    }
    free_caches();
    return 0;
}
