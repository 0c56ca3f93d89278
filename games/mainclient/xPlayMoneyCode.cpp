/*
 * Makes a random digit code and turns it into letters and back. Encoding and decoding share Check,
 * so a change to its weights alters both directions together.
 */
#include "xPlayMoneyCode.h"

#include "corekit/xRandom.h"

namespace {

char Check(const int (&digits)[kPlayMoneyCodeLength])
{
    // For 8888 the sum is 11 + 8 * 10 = 91, and 91 modulo 26 is 13, the letter N.
    int sum = 11;
    for (int i = 0; i < kPlayMoneyCodeLength; ++i)
        sum += (i + 1) * digits[i];
    return static_cast<char>('A' + sum % 26);
}

} // namespace

void MakePlayMoneyCode(char* code)
{
    for (int i = 0; i < kPlayMoneyCodeLength; ++i)
        code[i] = static_cast<char>('0' + xRand(9));
    code[kPlayMoneyCodeLength] = 0;
}

long EncodePlayMoneyCode(const char* code, char* letters)
{
    int digits[kPlayMoneyCodeLength];
    for (int i = 0; i < kPlayMoneyCodeLength; ++i) {
        if (!code || code[i] < '0' || code[i] > '8')
            return 0;
        digits[i] = code[i] - '0';
        letters[i] = static_cast<char>('A' + (digits[i] + 7 * i + 3) % 26);
    }
    letters[kPlayMoneyCodeLength] = Check(digits);
    letters[kPlayMoneyLetters] = 0;
    return 1;
}

long DecodePlayMoneyCode(const char* letters, char* code)
{
    if (!letters)
        return 0;
    int digits[kPlayMoneyCodeLength];
    for (int i = 0; i < kPlayMoneyCodeLength; ++i) {
        if (letters[i] < 'A' || letters[i] > 'Z')
            return 0;
        // The added 26 lifts a negative remainder: A in the last place gives 0 - 21 - 3 = -24,
        // hence digit 2.
        digits[i] = ((letters[i] - 'A' - 7 * i - 3) % 26 + 26) % 26;
        if (digits[i] > 8)
            return 0;
    }
    if (letters[kPlayMoneyCodeLength] != Check(digits) || letters[kPlayMoneyLetters] != 0)
        return 0;
    // The caller's buffer is written only after the whole form has passed.
    for (int i = 0; i < kPlayMoneyCodeLength; ++i)
        code[i] = static_cast<char>('0' + digits[i]);
    code[kPlayMoneyCodeLength] = 0;
    return 1;
}
