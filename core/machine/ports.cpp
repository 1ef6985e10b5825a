#include "core/machine/ports.h"

namespace vantrix {

namespace {

bool IsDataPort(const TPortBlock& p, uint8_t port) {
    return port == p.PortA || port == p.PortB || port == p.PortC;
}

TPortResult Fail(TMachineState& s, TPortResult r, const char* text) {
    r.PortError = true;
    s.PortErrorText = text;
    return r;
}

} // namespace

TPortResult PortOut(TMachineState& s, uint8_t port, const TPortsObserver& observer,
                    const TMessageBoxHook& showMessageBox) {
    TPortBlock& p = s.Ports;
    const uint8_t a = s.Registers.A;
    TPortResult r;
    if (port == p.ControlPort) {
        p.ControlWord = a;
        p.AIsInput = uint8_t(1 - (a & 1u));
        p.BIsInput = uint8_t(1 - ((a >> 1) & 1u));
        const uint8_t m = a & 0x0C;
        if (m == 0x00 || m == 0x0C) {
            p.CIsInput = m == 0x00 ? 1 : 0;
        } else if (showMessageBox) {
            showMessageBox({PortCModeText, TMessageKind::mkWarning, true});
        }
        if (observer.Visible() && observer.RefreshAll) observer.RefreshAll();
    } else if (port == p.PortA) {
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
    } else {
        return Fail(s, r, OutputPortUndefinedText);
    }
    if (IsDataPort(p, port)) {
        if (!r.PortDirectionOk) return Fail(s, r, PortIsInputText);
        if (observer.Visible() && observer.ShowValues) observer.ShowValues();
    }
    return r;
}

TPortResult PortIn(TMachineState& s, uint8_t port) {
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
    } else {
        return Fail(s, r, InputPortUndefinedText);
    }
    if (!r.PortDirectionOk) return Fail(s, r, PortIsOutputText);
    return r;
}

// The same choice of target as PortOut, in the same order.
TPortOutSave SaveBeforeOut(const TPortBlock& p, uint8_t port) {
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
    }
    return s;
}

void RestoreBeforeOut(TPortBlock& p, const TPortOutSave& saved) {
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
    case TPortOutSave::None: break;
    }
}

} // namespace vantrix
