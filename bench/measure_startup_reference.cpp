// The reference for start-up time and memory: the least a terminal program
// does before its first output. It opens the terminal and writes one byte.

#include <fcntl.h>
#include <unistd.h>

int main() {
    int tty = open("/dev/tty", O_WRONLY);
    if (tty < 0) return 1;
    return write(tty, "x", 1) == 1 ? 0 : 1;
}
