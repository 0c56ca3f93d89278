/*
 * Thin wrappers around the scalar, array and nothrow forms of new and the matching deletes, plus a
 * function that makes containers reallocate. The caller owns each returned object.
 */
#include "NewProbe.h"

#include <new>
#include <string>
#include <vector>

#include "corekit/ansi/CTimer.h"

int* NewProbeMakeInt(int value)
{
    return new int(value);
}

void NewProbeDeleteInt(int* p)
{
    delete p;
}

char* NewProbeMakeArray(std::size_t size)
{
    return new char[size];
}

char* NewProbeMakeArrayNothrow(std::size_t size)
{
    return new (std::nothrow) char[size];
}

void NewProbeDeleteArray(char* p)
{
    delete[] p;
}

long NewProbeGrowContainers()
{
    std::string text(100, 'x');
    for (int i = 0; i < 10; ++i)
        text += " and some more to make it grow";
    std::vector<int> numbers;
    for (int i = 0; i < 1000; ++i)
        numbers.push_back(i);
    // numbers[999] is 999 and cancels out, leaving 100 + 10 * 30 = 400.
    return static_cast<long>(text.size()) + numbers[999] - 999;
}

CTimer* NewProbeMakeTimer()
{
    return new CTimer();
}
