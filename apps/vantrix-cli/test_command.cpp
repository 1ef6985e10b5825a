// vantrix-cli test: every case of a test file against each program given; one line per
// program, in the order given, however many are graded at once.
#include "cli_common.h"

#include "core/grading/grader.h"
#include "core/text/atomic_file.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <new>
#include <thread>

using namespace vantrix;
using namespace vantrix::cli;

namespace {

// Jobs starts at 1, so without --jobs GradeAll grades the files one by one on the calling thread.
struct TTestOptions {
    std::string Suite;
    std::vector<std::string> Files;
    bool Json = false;
    std::optional<std::string> JUnit;
    uint32_t Jobs = 1;
};

int ReadOptions(int argc, char** argv, TTestOptions& o) {
    bool optionsEnded = false, haveSuite = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // After "--", every argument is a suite or a file, so a file named like "-x" can be given.
        // A lone "-" is never an option because arg.size() > 1 is required.
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
            const auto value = [&]() -> std::optional<std::string> {
                if (i + 1 >= argc) return std::nullopt;
                return std::string(argv[++i]);
            };
            if (arg == "--json") {
                o.Json = true;
            } else if (arg == "--junit") {
                o.JUnit = value();
                if (!o.JUnit || o.JUnit->empty()) return UsageError("--junit needs a FILE");
            } else if (arg == "--jobs") {
                const auto text = value();
                const auto jobs = text ? ParseCountOption(*text) : std::nullopt;
                // ParseCountOption takes the lower bound; the cap of 256 threads is checked here.
                if (!jobs || *jobs > 256)
                    return UsageError("--jobs expects a count N from 1 to 256");
                o.Jobs = *jobs;
            } else {
                return UsageError("unknown option '" + Shown(arg) + "'");
            }
        } else if (!haveSuite) {
            o.Suite = arg;
            haveSuite = true;
        } else {
            o.Files.push_back(arg);
        }
    }
    if (!haveSuite) return UsageError("TESTS missing");
    if (o.Files.empty()) return UsageError("FILE missing");
    return 0;
}

// Exceptions are caught here because this runs on worker threads, where an escaping exception
// would end the whole process. They become an Error result for that file instead.
TSubmissionResult GradeFile(const TTestSuite& suite, const std::string& file) {
    TSubmissionResult result;
    result.File = file;
    try {
        std::vector<std::string> lines;
        if (auto reason = ReadSourceLines(file, lines)) {
            result.Error = "cannot read: " + *reason;
            return result;
        }
        return GradeSubmission(suite, lines, file);
    } catch (const std::bad_alloc&) {
        result.Error = "not enough memory";
    } catch (const std::exception& e) { // on a worker thread: report it, do not end the program
        result.Error = std::string("internal error: ") + e.what();
    }
    return result;
}

// Grades the files on `jobs` threads and hands each result to `done` in the order of the
// files, as soon as it and every one before it are ready.
void GradeAll(const TTestSuite& suite, const std::vector<std::string>& files, uint32_t jobs,
              const std::function<void(const TSubmissionResult&)>& done) {
    // No more threads than files are started; with one thread or one file, grading stays on the
    // calling thread.
    const std::size_t count = std::min<std::size_t>(jobs, files.size());
    if (count <= 1) {
        for (const std::string& file : files)
            done(GradeFile(suite, file));
        return;
    }
    // One slot per file. A worker fills slot k; the calling thread empties it.
    std::vector<std::optional<TSubmissionResult>> results(files.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        // fetch_add gives each index to exactly one worker, and a worker stops once the counter
        // passes the last file.
        for (std::size_t k; (k = next.fetch_add(1)) < files.size();) {
            TSubmissionResult result = GradeFile(suite, files[k]);
            // Storing and notifying under the mutex means the waiter's predicate check cannot miss
            // a result.
            const std::lock_guard lock(mutex);
            results[k] = std::move(result);
            ready.notify_all();
        }
    };
    std::vector<std::thread> workers;
    for (std::size_t k = 0; k < count; ++k)
        workers.emplace_back(work);
    // Results are taken strictly in index order. If file 2 finishes before file 0, it waits in its
    // slot, so `done` runs in file order and only on this thread.
    for (std::size_t k = 0; k < files.size(); ++k) {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return results[k].has_value(); });
        // The result is moved out and the slot reset to free its memory. The lock is released
        // before `done`, so printing does not block workers storing later results.
        const TSubmissionResult result = std::move(*results[k]);
        results[k].reset();
        lock.unlock();
        done(result);
    }
    // The threads are joined only after every result has been consumed.
    for (std::thread& worker : workers)
        worker.join();
}

} // namespace

int TestCommand(int argc, char** argv) {
    TTestOptions o;
    if (const int usage = ReadOptions(argc, argv, o)) return usage;
    std::string text;
    if (const auto reason = ReadSourceBytes(o.Suite, text))
        return Fail("cannot read '" + Shown(o.Suite) + "': " + *reason);
    TTestSuite suite;
    if (const auto complaint = ReadTestSuite(text, suite))
        return Fail(Shown(o.Suite) + ": " + *complaint);

    std::vector<TSubmissionResult> kept; // for --json and --junit
    bool unreadable = false, failed = false;
    // The callback runs only on this thread, so `kept` and the flags need no lock.
    GradeAll(suite, o.Files, o.Jobs, [&](const TSubmissionResult& result) {
        if (result.Error) {
            unreadable = true;
            std::fprintf(stderr, "vantrix-cli: %s: %s\n", Shown(result.File).c_str(),
                         result.Error->c_str());
        }
        failed = failed || !result.Passed();
        if (!o.Json) std::printf("%s\n", SubmissionLine(result).c_str());
        // Results are kept only when --json or --junit will write them after grading.
        if (o.Json || o.JUnit) kept.push_back(result);
    });
    if (o.Json) std::fputs(SubmissionsJson(kept).c_str(), stdout);
    if (o.JUnit) {
        std::string error;
        if (!text::WriteFileAtomically(*o.JUnit, SubmissionsJUnit(kept), error))
            return Fail("cannot write '" + Shown(*o.JUnit) + "': " + error);
    }
    // An unreadable file outranks a failed case: 2, then 1, then 0 when all pass.
    return unreadable ? 2 : failed ? 1 : 0;
}
