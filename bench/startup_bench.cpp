// From process start to the first presented frame, headless: the frame runner
// is started afresh for each iteration, told to save frame 1's screenshot
// into a pipe, and the time is taken when the first bytes arrive (the shot is
// written row by row right after the frame's presentation). SDL's audio
// driver is left as it is, so a machine without a sound card pays its way.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "system/services.h"

namespace {

constexpr int kWaitMilliseconds = 30000;

void StartToFirstFrame(benchmark::State& state) {
    const std::string folder = voSystem::ModuleFolder(0);
    const std::string runner = folder + "picoratta-run";
    const std::string pipe = folder + "first-frame-" + std::to_string(getpid()) + ".bmp";
    unlink(pipe.c_str());
    if (mkfifo(pipe.c_str(), 0600) != 0) {
        state.SkipWithError("cannot make the pipe");
        return;
    }
    const std::string shot = "1:" + pipe;
    for (auto _ : state) {
        // Opened before the runner starts, so its open for writing never blocks.
        const int reader = open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("VO_MESSAGE_BOXES", "stderr", 1);
            if (chdir(folder.c_str()) != 0) _exit(127);
            // ALSA's complaints about a missing card would fill the report.
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) dup2(quiet, STDERR_FILENO);
            execl(runner.c_str(), runner.c_str(), "--frames", "1", "--shot", shot.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        pollfd wait{reader, POLLIN, 0};
        const bool arrived = poll(&wait, 1, kWaitMilliseconds) == 1 && (wait.revents & POLLIN);
        const auto end = std::chrono::steady_clock::now();
        // The rest of the shot is drained so the runner ends as it normally does.
        char block[65536];
        fcntl(reader, F_SETFL, 0);
        while (arrived && read(reader, block, sizeof block) > 0) {
        }
        close(reader);
        int status = 0;
        if (!arrived) kill(child, SIGKILL);
        waitpid(child, &status, 0);
        if (!arrived) {
            state.SkipWithError("no first frame");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    unlink(pipe.c_str());
}

}  // namespace

BENCHMARK(StartToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
