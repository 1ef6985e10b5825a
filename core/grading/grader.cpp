/*
 * Grades one program against a test suite and formats the results. GradeCase copies the suite and
 * case settings into a TRunPlan, gives them to a fresh TProgramRun with a TRunRecorder attached,
 * then calls Enter, ApplyPresets, SetInputs and Run in that order, and returns early if assembly
 * or input setup fails. After the run, a TCaseCheck compares the stop kind, memory, registers,
 * stack, OUT writes and T-states, and adds every failure to one reason. GradeSubmission grades
 * each case in suite order, and the remaining functions turn a TSubmissionResult into a text line,
 * a summary, JSON or JUnit XML.
 */
#include "core/grading/grader.h"

#include "core/assembler/compile.h"
#include "core/assembler/numbers.h"
#include "core/debugger/source_map.h"
#include "core/grading/report_text.h"
#include "core/grading/run_recorder.h"

#include <cstdlib>

namespace vantrix {

namespace {

// What the case's run left, read once the run has ended.
class TCaseCheck {
public:
    // Keeps references only, so the run and recorder must outlive the check. GradeCase creates it
    // after Run has returned.
    TCaseCheck(TProgramRun& run, const TRunRecorder& recorder) : Run_(run), Recorder_(recorder) {}

    // Collects failures rather than stopping at the first one, so two failures read "a; b".
    void Fail(std::string reason) {
        if (!Reason.empty()) Reason += "; ";
        Reason += reason;
    }

    // " (last written by line 12)": who made the value that is there, where a line did.
    std::string Origin(std::optional<uint16_t> writer, const std::string& verb) {
        // When the recorder has no writer, nothing the program ran changed that place, so the
        // message says so instead of naming a line.
        if (!writer) return " (not " + verb + " by the program)";
        // The source map is built only when the first failure asks for a writer, then reused for
        // the case's later failures.
        if (!Map_) Map_ = BuildSourceMap(Run_.Assembler());
        const uint32_t line = Map_->LineAt(*writer);
        // LineAt gives 0 when the address maps to no source line, so the writer's address is shown
        // in hex instead.
        if (line == 0) return " (last " + verb + " at " + HexWord(*writer) + ")";
        // Only the first line named is kept, which gives TCaseResult its one SourceLine.
        if (SourceLine == 0) SourceLine = line;
        return " (last " + verb + " by line " + std::to_string(line) + ")";
    }

    // Checks consecutive addresses from expected.Address, wrapping at 16 bits: Address FFFF with
    // two bytes checks FFFF and then 0000.
    void CheckMemory(const TMemoryPreset& expected) {
        const TMachineState& m = Run_.Machine();
        for (std::size_t k = 0; k < expected.Bytes.size(); ++k) {
            const auto address = uint16_t(expected.Address + k);
            const uint8_t actual = m.ReadByte(address);
            if (actual == expected.Bytes[k]) continue;
            Fail("memory " + HexWord(address) + " = " + HexByte(actual) + ", expected " +
                 HexByte(expected.Bytes[k]) + Origin(Recorder_.ByteWriter(address), "written"));
            return; // the first byte that differs tells enough about one expectation
        }
    }

    void CheckRegister(const TRegisterExpectation& expected) {
        const TRegisterSet& r = Run_.Machine().Registers;
        if (expected.IsFlag) {
            // The flag is reduced to 0 or 1 from its bit in F and compared with expected.Value as
            // a number.
            const uint16_t actual = TestFlag(r.F, expected.FlagBit) ? 1 : 0;
            if (actual != expected.Value)
                Fail("flag " + expected.Name + " = " + std::to_string(actual) + ", expected " +
                     std::to_string(expected.Value) +
                     Origin(Recorder_.FlagWriter(expected.FlagBit), "changed"));
            return;
        }
        // High byte first: H=20 and L=50 give 2050.
        const auto pair = [](uint8_t hi, uint8_t lo) { return uint16_t(hi << 8 | lo); };
        uint16_t actual = 0;
        bool word = false;
        std::optional<TTrackedRegister> tracked;
        // Only single registers and SP get a tracked writer. Failures for F, PC, BC, DE and HL
        // carry no origin. `word` makes SP, PC and the pairs print with four hex digits.
        switch (expected.Register) {
        case TRegisterName::rnA: actual = r.A, tracked = TTrackedRegister::trA; break;
        case TRegisterName::rnB: actual = r.B, tracked = TTrackedRegister::trB; break;
        case TRegisterName::rnC: actual = r.C, tracked = TTrackedRegister::trC; break;
        case TRegisterName::rnD: actual = r.D, tracked = TTrackedRegister::trD; break;
        case TRegisterName::rnE: actual = r.E, tracked = TTrackedRegister::trE; break;
        case TRegisterName::rnH: actual = r.H, tracked = TTrackedRegister::trH; break;
        case TRegisterName::rnL: actual = r.L, tracked = TTrackedRegister::trL; break;
        case TRegisterName::rnF: actual = r.F; break;
        case TRegisterName::rnSP:
            actual = r.SP, word = true, tracked = TTrackedRegister::trSP;
            break;
        case TRegisterName::rnPC: actual = r.PC, word = true; break;
        case TRegisterName::rnBC: actual = pair(r.B, r.C), word = true; break;
        case TRegisterName::rnDE: actual = pair(r.D, r.E), word = true; break;
        case TRegisterName::rnHL: actual = pair(r.H, r.L), word = true; break;
        }
        if (actual == expected.Value) return;
        const auto hex = [word](uint16_t v) { return word ? HexWord(v) : HexByte(uint8_t(v)); };
        Fail("register " + expected.Name + " = " + hex(actual) + ", expected " +
             hex(expected.Value) +
             (tracked ? Origin(Recorder_.RegisterWriter(*tracked), "changed") : ""));
    }

    // Walks the recorded OUT writes and the expected ones side by side up to the longer list, and
    // reports only the first mismatch. If 2 are expected and 3 were made, the result is "OUT #3 …
    // not expected (2 expected)".
    void CheckOuts(const std::vector<TPortWrite>& expected) {
        const std::vector<TOutWrite>& outs = Recorder_.Outs();
        const auto text = [](uint8_t port, uint8_t value) {
            return HexByte(port) + "=" + HexByte(value);
        };
        for (std::size_t k = 0; k < expected.size() || k < outs.size(); ++k) {
            const std::string number = "OUT #" + std::to_string(k + 1);
            if (k >= outs.size()) {
                Fail(number + " missing, expected " + text(expected[k].Port, expected[k].Value));
                return;
            }
            if (k >= expected.size()) {
                Fail(number + " " + text(outs[k].Port, outs[k].Value) + " not expected (" +
                     std::to_string(expected.size()) + " expected)");
                return;
            }
            if (outs[k].Port != expected[k].Port || outs[k].Value != expected[k].Value) {
                Fail(number + " " + text(outs[k].Port, outs[k].Value) + ", expected " +
                     text(expected[k].Port, expected[k].Value));
                return;
            }
        }
    }

    // Public so that GradeCase can move the reason and line into the case result.
    std::string Reason;
    uint32_t SourceLine = 0; // the first line an Origin named

private:
    TProgramRun& Run_;
    const TRunRecorder& Recorder_;
    std::optional<TSourceMap> Map_;
};

// The message window's first error line, else its summary.
std::string AssemblyFailure(const TCompileResult& compile) {
    // Prefers the first message that starts with "Line(". Without one, it takes the first message,
    // or "errors" if there are none.
    for (const std::string& line : compile.Messages)
        if (line.rfind("Line(", 0) == 0) return line;
    return compile.Messages.empty() ? std::string("errors") : compile.Messages.front();
}

// Each case gets its own TProgramRun, so no machine state carries over from one case to the next.
TCaseResult GradeCase(const TTestSuite& suite, const TTestCase& test,
                      const std::vector<std::string>& lines, const std::string& fileName) {
    TCaseResult result;
    result.Name = test.Name;
    TRunPlan plan;
    plan.Dialect = suite.Dialect;
    plan.MaxSteps = suite.MaxSteps;
    plan.Strict = suite.Strict;
    plan.Sets = test.Sets;
    plan.Registers = test.Registers;
    plan.Inputs = test.Inputs;
    plan.Interrupts = test.Interrupts;
    TProgramRun run(std::move(plan));
    run.Debugger().SetMessageBoxHook([](const TMessage&) {}); // a grader answers no box

    TRecorderOptions recording;
    // Outs and writers are recorded only when the case checks them.
    recording.RecordOuts = test.Outs.has_value();
    recording.RecordWriters = !test.Memory.empty() || !test.RegisterValues.empty();
    TRunRecorder recorder(run.Debugger(), recording);
    TReply entered;
    // Enter fails when the debugger did not enter debug mode, and the compile messages then
    // explain why.
    if (!run.Enter(lines, fileName, entered)) {
        const std::string failure = AssemblyFailure(run.Debugger().LastCompile);
        result.Reason = "does not assemble: " + failure;
        // "Line(12) : ..."
        if (failure.rfind("Line(", 0) == 0)
            result.SourceLine = uint32_t(std::strtoul(failure.c_str() + 5, nullptr, 10));
        return result;
    }
    run.ApplyPresets();
    // An input aimed at a port that takes none fails the case before anything runs.
    if (const auto port = run.SetInputs()) {
        result.Reason = "in: port " + HexByte(*port) + " is not an input port";
        return result;
    }
    // Read after the presets, so an SP preset is the baseline the stack check compares with.
    const uint16_t startSP = run.Machine().Registers.SP;
    const TRunEnd end = run.Run();
    // Finish is told whether the run ended on a port error.
    recorder.Finish(end.Reason == TStopReason::stPortError);

    TCaseCheck check(run, recorder);
    const TMachineState& m = run.Machine();
    const std::string stop = StopKindText(end.Reason);
    // The stop kind is checked only when the case names one. The debugger's message is added only
    // for port-error and outside-program stops.
    if (test.Stop && stop != *test.Stop)
        check.Fail("stopped by " + stop + ", expected " + *test.Stop +
                   (end.Message && (end.Reason == TStopReason::stPortError ||
                                    end.Reason == TStopReason::stOutsideProgram)
                        ? " (" + *end.Message + ")"
                        : ""));
    // Every check below runs even after a failure, so the reason lists all expectations that did
    // not hold.
    for (const TMemoryPreset& expected : test.Memory)
        check.CheckMemory(expected);
    for (const TRegisterExpectation& expected : test.RegisterValues)
        check.CheckRegister(expected);
    if (test.StackBalanced && m.Registers.SP != startSP)
        check.Fail("stack not balanced: SP = " + HexWord(m.Registers.SP) + " at the end, " +
                   HexWord(startSP) + " at the start");
    if (test.Outs) check.CheckOuts(*test.Outs);
    // Compares the machine's T-state total at the end of the run with the case's limit.
    if (test.MaxTStates && m.TStates > *test.MaxTStates)
        check.Fail("took " + std::to_string(m.TStates) + " T-states, expected at most " +
                   std::to_string(*test.MaxTStates));
    // A case passes exactly when no check added a reason.
    result.Passed = check.Reason.empty();
    result.Reason = std::move(check.Reason);
    result.SourceLine = check.SourceLine;
    return result;
}

std::string Shown(const std::string& text) {
    // Escapes control characters in file and case names before they go into a line. Reasons are
    // not passed through it.
    return EscapeControlCharacters(text);
}

} // namespace

std::size_t TSubmissionResult::PassedCount() const {
    std::size_t passed = 0;
    for (const TCaseResult& c : Cases)
        passed += c.Passed ? 1 : 0;
    return passed;
}

TSubmissionResult GradeSubmission(const TTestSuite& suite, const std::vector<std::string>& lines,
                                  const std::string& fileName) {
    TSubmissionResult result;
    result.File = fileName;
    for (const TTestCase& test : suite.Cases)
        result.Cases.push_back(GradeCase(suite, test, lines, fileName));
    return result;
}

std::string SubmissionLine(const TSubmissionResult& result) {
    // A submission with an error shows only that error, with no counts.
    if (result.Error) return "ERROR " + Shown(result.File) + ": " + *result.Error;
    std::string line = std::string(result.Passed() ? "PASS " : "FAIL ") +
                       std::to_string(result.PassedCount()) + "/" +
                       std::to_string(result.Cases.size()) + " " + Shown(result.File);
    // ": " goes before the first failing case and " | " before each later one, matching "FAIL 2/3
    // x.asm: a: …".
    const char* separator = ": ";
    for (const TCaseResult& c : result.Cases) {
        if (c.Passed) continue;
        line += separator + Shown(c.Name) + ": " + c.Reason;
        separator = " | ";
    }
    return line;
}

std::string CheckSummary(const std::string& fileName, const std::string& testFile,
                         const TSubmissionResult& result) {
    return "[ Checked \"" + Shown(fileName) + "\" with \"" + Shown(testFile) +
           "\":  " + std::to_string(result.PassedCount()) + " of " +
           std::to_string(result.Cases.size()) + " case(s) passed ]";
}

std::string CaseLine(const TCaseResult& result) {
    if (result.Passed) return "PASS " + Shown(result.Name);
    return "FAIL " + Shown(result.Name) + ": " + result.Reason;
}

// Passed cases get a JSON null reason. The cases array is written even when it is empty.
std::string SubmissionsJson(const std::vector<TSubmissionResult>& results) {
    std::string out = "{\"submissions\":[";
    for (std::size_t k = 0; k < results.size(); ++k) {
        const TSubmissionResult& r = results[k];
        if (k > 0) out += ',';
        out += "{\"file\":" + JsonString(r.File) +
               ",\"passed\":" + std::to_string(r.PassedCount()) +
               ",\"total\":" + std::to_string(r.Cases.size());
        if (r.Error) out += ",\"error\":" + JsonString(*r.Error);
        out += ",\"cases\":[";
        for (std::size_t j = 0; j < r.Cases.size(); ++j) {
            const TCaseResult& c = r.Cases[j];
            if (j > 0) out += ',';
            out += "{\"name\":" + JsonString(c.Name) +
                   ",\"passed\":" + (c.Passed ? "true" : "false") +
                   ",\"reason\":" + (c.Passed ? "null" : JsonString(c.Reason)) + "}";
        }
        out += "]}";
    }
    return out + "]}\n";
}

std::string SubmissionsJUnit(const std::vector<TSubmissionResult>& results) {
    // A submission with an error counts as one test and one error. Failures count its cases that
    // did not pass.
    std::size_t tests = 0, failures = 0, errors = 0;
    for (const TSubmissionResult& r : results) {
        tests += r.Error ? 1 : r.Cases.size();
        failures += r.Cases.size() - r.PassedCount();
        errors += r.Error ? 1 : 0;
    }
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites tests=\"" +
                      std::to_string(tests) + "\" failures=\"" + std::to_string(failures) +
                      "\" errors=\"" + std::to_string(errors) + "\">\n";
    for (const TSubmissionResult& r : results) {
        const std::string file = XmlText(r.File);
        out += "  <testsuite name=\"" + file + "\" tests=\"" +
               std::to_string(r.Error ? 1 : r.Cases.size()) + "\" failures=\"" +
               std::to_string(r.Cases.size() - r.PassedCount()) + "\" errors=\"" +
               (r.Error ? "1" : "0") + "\">\n";
        // The error is reported as a testcase named "read", so the suite's test count of 1 matches
        // its testcases.
        if (r.Error) {
            const std::string reason = XmlText(*r.Error);
            out += "    <testcase classname=\"" + file +
                   "\" name=\"read\">\n      <error message=\"" + reason + "\">" + reason +
                   "</error>\n    </testcase>\n";
        }
        for (const TCaseResult& c : r.Cases) {
            out += "    <testcase classname=\"" + file + "\" name=\"" + XmlText(c.Name) + "\"";
            // A passing case is a self-closing testcase element.
            if (c.Passed) {
                out += "/>\n";
                continue;
            }
            const std::string reason = XmlText(c.Reason);
            out += ">\n      <failure message=\"" + reason + "\">" + reason +
                   "</failure>\n    </testcase>\n";
        }
        out += "  </testsuite>\n";
    }
    return out + "</testsuites>\n";
}

} // namespace vantrix
