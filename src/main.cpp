// Placeholder entry point until the game application lands.
int main() { return 0; }
