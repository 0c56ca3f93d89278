#pragma once
// The client's login step: runs the login (CLogin) on the client's
// information node and keeps its results in the client's login record.
// A login that fails for another reason than the player's cancel tells the
// player why before the client ends.

class CLogin;
class CMainClient;

// 1 when logged in, else 0.
long LoginStep(CMainClient& client);
// The same with the caller's login object.
long LoginStep(CMainClient& client, CLogin& login);
