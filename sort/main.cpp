// Program start of the external sort utility.
int main() { return 0; }
