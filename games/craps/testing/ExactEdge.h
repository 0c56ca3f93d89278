#pragma once
// Each craps bet's house edge worked out exactly from the dice, with pay
// rules of its own (nothing of the game's code), for the tests and the
// benchmark to hold the simulation against.
//
// The edge is the mean loss per stake over the bet's decisions (won, lost or
// returned; a roll that leaves the bet standing is no decision). A bet that
// waits for a number or a 7 is decided by the race between them; a line bet
// by its come-out roll and then its point's race; odds by the race of the
// point they stand on, each point weighted by how often it is made. Pays are
// rounded down to the tenth for the stake given, as the table pays.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// A fraction in lowest terms (den > 0).
struct TJzFraction {
    int64_t num = 0;
    int64_t den = 1;
    double Value() const { return static_cast<double>(num) / static_cast<double>(den); }
};
// num/den in lowest terms (den not 0), and the arithmetic that keeps it so.
TJzFraction xJzFraction(int64_t num, int64_t den);
TJzFraction operator+(TJzFraction a, TJzFraction b);
TJzFraction operator-(TJzFraction a, TJzFraction b);
TJzFraction operator*(TJzFraction a, TJzFraction b);
TJzFraction operator/(TJzFraction a, TJzFraction b);
bool operator==(const TJzFraction& a, const TJzFraction& b);
// How a test's failure message shows one ("7/495").
void PrintTo(const TJzFraction& fraction, std::ostream* out);

struct TJzExactEdge {
    std::string name; // the bet's name as the simulation reports it
    TJzFraction edge;
};

// Every bet's edge for a stake of `stakeTenths` tenths.
std::vector<TJzExactEdge> xJzExactEdges(int64_t stakeTenths);
// The one of that name; a zero edge named "" when there is none.
TJzExactEdge xJzExactEdge(const std::vector<TJzExactEdge>& edges, const std::string& name);
