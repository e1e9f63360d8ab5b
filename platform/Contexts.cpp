/*
 * Every accessor goes through one function-local static, so the contexts come into being at the
 * first call, even one made during another file's static initialisation, and the language lets
 * only one thread build them. A reset works on the contexts in place: references obtained earlier
 * stay valid and see the new state.
 */
#include "platform/Contexts.h"

#include "platform/AnsiCodec.h"
#include "platform/Clock.h"
#include "platform/Dbf.h"
#include "platform/Http.h"
#include "platform/Messages.h"
#include "platform/Print.h"
#include "platform/Screen.h"
#include "platform/Secrets.h"

namespace tarvo::platform {

namespace {

// The owner: members are made in this order and freed in the reverse one.
struct TPlatformContexts {
    TMessagesContext Messages;
    TScreenContext Screen;
    TAnsiCodecContext AnsiCodec;
    TSecretsContext Secrets;
    TDbfContext Dbf;
    TPrintContext Print;
    TClockContext Clock;
    THttpContext Http;
};

TPlatformContexts& Contexts() {
    static TPlatformContexts contexts;
    return contexts;
}

} // namespace

TMessagesContext& MessagesCtx() {
    return Contexts().Messages;
}
TScreenContext& ScreenCtx() {
    return Contexts().Screen;
}
TAnsiCodecContext& AnsiCodecCtx() {
    return Contexts().AnsiCodec;
}
TSecretsContext& SecretsCtx() {
    return Contexts().Secrets;
}
TDbfContext& DbfCtx() {
    return Contexts().Dbf;
}
TPrintContext& PrintCtx() {
    return Contexts().Print;
}
TClockContext& ClockCtx() {
    return Contexts().Clock;
}
THttpContext& HttpCtx() {
    return Contexts().Http;
}

// A context added to the owner needs its own line here, or what was bound to it survives the
// reset.
void ResetPlatformState() {
    TPlatformContexts& c = Contexts();
    c.Messages.Reset();
    c.Screen.Reset();
    c.AnsiCodec.Reset();
    c.Secrets.Reset();
    c.Dbf.Reset();
    c.Print.Reset();
    c.Clock.Reset();
    c.Http.Reset();
}

} // namespace tarvo::platform
