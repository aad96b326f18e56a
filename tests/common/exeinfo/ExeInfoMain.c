/* A program that is only inspected, never run: its version resource and
   its machine type are what the tests read. */
int main(void) { return 0; }
