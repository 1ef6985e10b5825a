/*
 * Executes OUT and IN against the port block and against the latch ports that IsLatchPort admits,
 * checking each data port's direction. A failing call sets PortError and writes the error text and
 * place into the machine state. SaveBeforeOut and SaveBeforeIn capture what the matching call may
 * change, and RestoreBeforeOut writes it back, so a step's port effect can be undone.
 */
#include "core/machine/ports.h"

namespace vantrix {

namespace {

bool IsDataPort(const TPortBlock& p, uint8_t port) {
    return port == p.PortA || port == p.PortB || port == p.PortC;
}

TPortResult Fail(TMachineState& s, TPortResult r, const char* text, uint8_t port, bool out) {
    r.PortError = true;
    s.PortErrorText = text;
    // The place uses PC as it stands when the port call is made.
    s.PortErrorPlace = {s.Registers.PC, port, out};
    return r;
}

TPortOutSave SaveLatch(const TMachineState& s, uint8_t port) {
    TPortOutSave saved;
    saved.Target = TPortOutSave::Latch;
    // Values[0] holds the port number itself; RestoreBeforeOut uses it as the index.
    saved.Values[0] = port;
    saved.Values[1] = s.Latches.Value[port];
    saved.Values[2] = s.Latches.Use[port];
    return saved;
}

} // namespace

std::span<const std::string_view> OtherPortsNames() {
    static constexpr std::string_view names[] = {"Error", "Latches"};
    return names;
}

bool IsBlockPort(const TPortBlock& p, uint8_t port) {
    return port == p.ControlPort || port == p.PortA || port == p.PortB || port == p.PortC ||
           port == p.TimerLsbPort || port == p.TimerMsbPort;
}

bool GiveLatchInput(TMachineState& s, uint8_t port, uint8_t value) {
    // A port that is not a latch port takes no given byte and reports false.
    if (!IsLatchPort(s, port)) return false;
    s.Latches.Value[port] = value;
    s.Latches.Use[port] |= TPortLatches::puGiven;
    return true;
}

TPortResult PortOut(TMachineState& s, uint8_t port, const TPortsObserver& observer,
                    const TMessageBoxHook& showMessageBox) {
    TPortBlock& p = s.Ports;
    const uint8_t a = s.Registers.A;
    TPortResult r;
    if (port == p.ControlPort) {
        p.ControlWord = a;
        // Bit 0 set makes A an output and bit 1 does the same for B: e.g. A = 0Dh leaves A an
        // output and B an input.
        p.AIsInput = uint8_t(1 - (a & 1u));
        p.BIsInput = uint8_t(1 - ((a >> 1) & 1u));
        const uint8_t m = a & 0x0C;
        // Bits 2-3 both clear make C an input and both set make it an output; a mixed pair keeps
        // C's old direction and only warns.
        if (m == 0x00 || m == 0x0C) {
            p.CIsInput = m == 0x00 ? 1 : 0;
        } else if (showMessageBox) {
            showMessageBox({PortCModeText, TMessageKind::mkWarning, true});
        }
        // Writing the control word never fails, since PortDirectionOk stays true for it.
        if (observer.Visible() && observer.RefreshAll) observer.RefreshAll();
    } else if (port == p.PortA) {
        // A write to an input port leaves the latch alone and fails after the chain with
        // PortIsInputText.
        if (p.AIsInput == 0)
            p.LatchA = a;
        else
            r.PortDirectionOk = false;
    } else if (port == p.PortB) {
        if (p.BIsInput == 0)
            p.LatchB = a;
        else
            r.PortDirectionOk = false;
    } else if (port == p.PortC) {
        if (p.CIsInput == 0)
            p.LatchC = a;
        else
            r.PortDirectionOk = false;
    } else if (IsLatchPort(s, port)) {
        s.Latches.Value[port] = a;
        s.Latches.Use[port] |= TPortLatches::puWritten;
        if (observer.Visible() && observer.ShowValues) observer.ShowValues();
        // Latch ports return here, so they skip the data-port direction check.
        return r;
    } else {
        return Fail(s, r, OutputPortUndefinedText, port, true);
    }
    if (IsDataPort(p, port)) {
        if (!r.PortDirectionOk) return Fail(s, r, PortIsInputText, port, true);
        // The values are shown only after a successful data-port write.
        if (observer.Visible() && observer.ShowValues) observer.ShowValues();
    }
    return r;
}

TPortResult PortIn(TMachineState& s, uint8_t port, const TPortsObserver* observer) {
    const TPortBlock& p = s.Ports;
    TPortResult r;
    if (port == p.ControlPort) {
        s.Registers.A = p.ControlWord;
    } else if (port == p.PortA) {
        if (p.AIsInput != 0)
            s.Registers.A = p.LatchA;
        else
            r.PortDirectionOk = false;
    } else if (port == p.PortB) {
        if (p.BIsInput != 0)
            s.Registers.A = p.LatchB;
        else
            r.PortDirectionOk = false;
    } else if (port == p.PortC) {
        if (p.CIsInput != 0)
            s.Registers.A = p.LatchC;
        else
            r.PortDirectionOk = false;
    } else if (IsLatchPort(s, port)) {
        s.Registers.A = s.Latches.Value[port];
        uint8_t& use = s.Latches.Use[port];
        const uint8_t before = use;
        use |= TPortLatches::puRead;
        // The observer is told only when the read adds a new use mark, so repeated INs from one
        // port do not redraw.
        if (use != before && observer && observer->Visible() && observer->ShowValues)
            observer->ShowValues();
    } else {
        return Fail(s, r, InputPortUndefinedText, port, false);
    }
    // A misdirected data port fails here with A unchanged.
    if (!r.PortDirectionOk) return Fail(s, r, PortIsOutputText, port, false);
    return r;
}

// The same choice of target as PortOut, in the same order.
TPortOutSave SaveBeforeOut(const TMachineState& m, uint8_t port) {
    // Keeping PortOut's order means a port number given two roles saves the same target that
    // PortOut will write.
    const TPortBlock& p = m.Ports;
    TPortOutSave s;
    if (port == p.ControlPort) {
        s.Target = TPortOutSave::Control;
        s.Values[0] = p.ControlWord;
        s.Values[1] = p.AIsInput;
        s.Values[2] = p.BIsInput;
        s.Values[3] = p.CIsInput;
    } else if (port == p.PortA) {
        s.Target = TPortOutSave::LatchA;
        s.Values[0] = p.LatchA;
    } else if (port == p.PortB) {
        s.Target = TPortOutSave::LatchB;
        s.Values[0] = p.LatchB;
    } else if (port == p.PortC) {
        s.Target = TPortOutSave::LatchC;
        s.Values[0] = p.LatchC;
    } else if (IsLatchPort(m, port)) {
        s = SaveLatch(m, port);
    }
    return s;
}

// IN changes no more than a latch port's use marks.
TPortOutSave SaveBeforeIn(const TMachineState& m, uint8_t port) {
    return IsLatchPort(m, port) ? SaveLatch(m, port) : TPortOutSave{};
}

void RestoreBeforeOut(TMachineState& m, const TPortOutSave& saved) {
    TPortBlock& p = m.Ports;
    switch (saved.Target) {
    case TPortOutSave::Control:
        p.ControlWord = saved.Values[0];
        p.AIsInput = saved.Values[1];
        p.BIsInput = saved.Values[2];
        p.CIsInput = saved.Values[3];
        break;
    case TPortOutSave::LatchA: p.LatchA = saved.Values[0]; break;
    case TPortOutSave::LatchB: p.LatchB = saved.Values[0]; break;
    case TPortOutSave::LatchC: p.LatchC = saved.Values[0]; break;
    case TPortOutSave::Latch:
        // Puts back both the value and the use marks, so a port first written or read by the
        // undone call loses that mark again.
        m.Latches.Value[saved.Values[0]] = saved.Values[1];
        m.Latches.Use[saved.Values[0]] = saved.Values[2];
        break;
    case TPortOutSave::None: break;
    }
}

} // namespace vantrix
