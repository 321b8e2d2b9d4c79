// Finding a row of a test's case table by its name, so that a test names
// the case it uses instead of counting rows.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// The row of `rows` whose `name` is `name`; a failure, and the first row,
// when there is none.
template <typename Row, std::size_t N>
const Row& RowNamed(const Row (&rows)[N], const char* name)
{
    for (const Row& row : rows)
    {
        if (std::string(row.name) == name)
            return row;
    }
    ADD_FAILURE() << "no row named " << name;
    return rows[0];
}
