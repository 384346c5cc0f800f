#pragma once
// The customers' own file, "zingaroo-customers.txt", beside the preferences
// file: whether customers come, at which level, and the tally. It is a file
// of its own so that the preferences file keeps its eleven lines; it is
// written only once customers have been switched on.
#include "shop/customer.h"

#include <QString>

namespace prefModule {

inline constexpr const char *customersFileName = "zingaroo-customers.txt";

struct CustomerSettings {
    bool on = false;
    int level = shop::firstLevel;
    shop::Tally tally;
    // A "#Seed" line makes the customers the same on every run (for tests
    // and for a class that plays the same customers together).
    bool seeded = false;
    quint64 seed = 0;
    friend bool operator==(const CustomerSettings &, const CustomerSettings &) = default;
};

QString customersFilePath();

// What the file says; anything missing or unreadable keeps its default
// (customers off, level 1, nothing served), a level out of range is brought
// into range and a negative or unreadable count is 0.
CustomerSettings loadCustomers();

// Writes the file, as safely as the preferences are written. False when it
// could not be written; the previous file is then kept whole.
bool saveCustomers(const CustomerSettings &settings);

} // namespace prefModule
