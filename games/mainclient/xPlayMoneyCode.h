#pragma once
// The code of the play-money cashier: four digits, each 0 to 8, handed to
// the player through the operator's web page in a five-letter form that the
// operator's side turns back into the digits.
//
// The five-letter form: letter i (0 to 3) is 'A' + (digit i + 7 * i + 3)
// modulo 26; the fifth letter is 'A' + (11 + digit 0 + 2 * digit 1 +
// 3 * digit 2 + 4 * digit 3) modulo 26, a check of the four. Reading a form
// reverses the rule and refuses a form whose letters are not capitals, whose
// digits fall outside 0 to 8 or whose check letter does not fit.
// Example: the code "0000" is "DKRYL", "8888" is "LSZGN".

constexpr long kPlayMoneyCodeLength = 4;
constexpr long kPlayMoneyLetters = 5;

// A new code of four random digits 0 to 8 (the framework's random numbers)
// into code (5 bytes with the terminator).
void MakePlayMoneyCode(char* code);
// The five letters of a code (6 bytes with the terminator); 0 when the code
// is not four digits 0 to 8.
long EncodePlayMoneyCode(const char* code, char* letters);
// The code of five letters (5 bytes with the terminator); 0 when refused.
long DecodePlayMoneyCode(const char* letters, char* code);
