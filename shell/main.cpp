// The program's entry point (the terminal layer and main loop are attached as
// they are built).
int main() {
    return 0;
}
