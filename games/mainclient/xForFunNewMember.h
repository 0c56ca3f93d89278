#pragma once
// Play for fun without the built-in account (an install whose
// pre-registration did not run): the account is opened on the information
// node as a new member would open it, without a window. The user process
// checks the name ("UsernameCheck") and creates the user ("SetUserInfo")
// with the built-in name and password; the nick is the account's name until
// the player changes it in the member information.

class CCommNode;
class CUPServer;

// 1 when the account was created; 0 with the reason in the current error
// (the name is taken, the user process refused or did not answer within
// the network wait).
long CreateForFunAccount(CCommNode* node, CUPServer* upServer, const char* userName, const char* password);
