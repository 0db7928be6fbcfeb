// HandsetDiscovery.h - the port scan (CMD_CONNECT) and the heartbeat.
#pragma once

namespace ravhelm {

class CLinkSession;

enum class LinkCheckPlace {
    Idle,        // the one-second tick, and before a transfer
    InsideWait,  // every 10 s of a long wait for an answer line
};

// Tries every port of the table with "AT*CONNECT" (two probes a port); on the one that
// answers "OK": echo off and the SMS set-up. Reports "W_RESERCH_MOBILE"/"W_0" per probe and
// "W_FOUND_MOBILE", "W_NO_FOUND_MOBILE" or "W_ERROR"; a set-up that fails closes the port
// without a text. Writes the found COM number (or 1) into the port record.
bool FindHandset(CLinkSession& session);

// One heartbeat: nothing while the link is closed; "W_CONNECTOK" when one of two probes is
// answered "OK" (inside a long wait: when the handset shows any sign of life, the lines of
// the answer being waited for staying with their reader); else WM_LINK_LOST, "W_DISCONNECT",
// the port closed and the link closed.
void CheckLink(CLinkSession& session, LinkCheckPlace place);

// The answer to one probe within one window of 1,200 ms: "OK" true; an error line or silence
// false; the echo of the probe is passed over; other lines (unsolicited ones, late answers)
// go to the request in progress and are skipped; a device that only chatters
// is answered false when the window closes.
bool ProbeAnswer(CLinkSession& session);

// The SMS set-up run by every connect (and every SMS operation): five commands, each
// answered "OK". The first failure answers false; the caller posts its request's result.
bool InitSmsMode(CLinkSession& session);

}  // namespace ravhelm
