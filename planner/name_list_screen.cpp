// The name list browser (F2 on the BOOK OUTLINE).
// Not built yet: the key returns to the outline.
#include "planner/screens.h"

void name_list_screen() {}
