// The desktop program `orvanta`: reads the flags and hands over to the runtime.
#include "app/CommandLine.h"
#include "app/DesktopRuntime.h"
#include "app/SaveTransferCommand.h"

#include <cstdio>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures and their scaled copies are large buffers that come and go. glibc would raise its
    // threshold for mapping them on its own after the first is freed and then keep them in its heap,
    // where the memory is not given back; a fixed threshold keeps them mapped.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    CommandLine::Result parsed = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.isValid()) {
        std::fprintf(stderr, "orvanta: %s (see --help)\n", parsed.error.c_str());
        return CommandLine::badFlagExitCode;
    }
    if (parsed.options.help) {
        std::fputs(CommandLine::getUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("orvanta %s\n", ORVANTA_VERSION);
        return 0;
    }
    if (!parsed.options.exportSavePath.empty() || !parsed.options.importSavePath.empty())
        return SaveTransferCommand::run(parsed.options);
#ifdef __EMSCRIPTEN__
    // A page keeps playing after main has returned: its runtime lives as long as the page.
    return (new DesktopRuntime(parsed.options))->run();
#else
    DesktopRuntime runtime(parsed.options);
    return runtime.run();
#endif
}
