// Links the whole engine core with nothing else: the build fails when the core reaches for
// a platform library. Running it does nothing.
int main() { return 0; }
