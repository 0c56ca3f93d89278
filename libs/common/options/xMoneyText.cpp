/*
 * Writes amounts through the shared CTranslate formatter with the number format fixed to
 * kMoneyFormat.
 */
#include "common/options/xMoneyText.h"

#include "common/options/CTranslate.h"

long xCreateMoneyStr(CTranslate& translate, char* buffer, size_t size, double amount)
{
    return translate.CreateCurrStr(buffer, size, kMoneyFormat, amount);
}
