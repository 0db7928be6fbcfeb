// corvane-handset: plays a handset on a pseudo-terminal (being built).
#include <cstdio>
int main() {
    std::fprintf(stderr, "corvane-handset: not built yet\n");
    return 1;
}
