// Placeholder entry point until the ends of the program are wired.
int main() { return 0; }
