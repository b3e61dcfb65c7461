// Program start: loads the settings. The program grows from here.
#include "shared/config.h"

int main() {
    load_config();
    return 0;
}
