// A small program for the process tests: what it does is chosen by argv[1].
//   exit N          ends with exit code N
//   args FILE A...  writes each A followed by a NUL byte to FILE
//   sleep MS        sleeps, then ends with 0
//   signal N        raises signal N
//   pwd             prints its working folder
//   fds             prints the numbers of its open descriptors above 2
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) return 100;
    const std::string mode = argv[1];
    if (mode == "exit" && argc == 3) return std::atoi(argv[2]);
    if (mode == "args" && argc >= 3) {
        FILE* f = std::fopen(argv[2], "wb");
        if (!f) return 101;
        for (int i = 3; i < argc; ++i) std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, f);
        return std::fclose(f) == 0 ? 0 : 102;
    }
    if (mode == "sleep" && argc == 3) {
        ::usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
        return 0;
    }
    if (mode == "signal" && argc == 3) {
        std::raise(std::atoi(argv[2]));
        return 103;
    }
    if (mode == "pwd") {
        char buf[4096];
        if (!::getcwd(buf, sizeof buf)) return 104;
        std::printf("%s", buf);
        return 0;
    }
    if (mode == "fds") {
        DIR* d = ::opendir("/proc/self/fd");
        if (!d) return 105;
        while (dirent* e = ::readdir(d)) {
            int fd = std::atoi(e->d_name);
            if (e->d_name[0] != '.' && fd > 2 && fd != ::dirfd(d)) std::printf("%d ", fd);
        }
        ::closedir(d);
        return 0;
    }
    return 100;
}
