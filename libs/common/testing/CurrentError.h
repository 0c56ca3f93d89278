#pragma once

#include <string>

#include "common/testing/CScriptedTableClient.h"

// The current error text ("" for none), as the tests print it beside a
// failed check.
inline std::string CurrentError()
{
    return xCurrentErrorText();
}
