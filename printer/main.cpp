// ORVBOOK, the book printer: prints the book script "BOOK.TMP" that the
// planner wrote, section by section, and removes the working files.
#include "printer/book_script.h"

int main() {
    return run_book_printer();
}
