#pragma once
// Certificates for tests and benchmarks, made at run time: a certificate
// authority and a server certificate it signed for "localhost" and
// 127.0.0.1, as PEM texts. Every call makes new keys; empty texts when
// OpenSSL could not make them.

#include <string>

struct TTestPki {
    std::string caPem;
    std::string serverCertPem;
    std::string serverKeyPem;
};

TTestPki MakeTestPki(const char* caName = "casino test CA");
