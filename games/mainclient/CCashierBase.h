#pragma once
// The three steps every cashier of the client has: start, one tick per
// loop pass until it is done, end. The host's cashier states drive a
// cashier through them whatever kind it is.

class CCashierBase {
public:
    virtual long Init() = 0;
    virtual long Exit() = 0;
    // 0 once the cashier has finished.
    virtual long Ticker() = 0;
    virtual ~CCashierBase() = default;
};
