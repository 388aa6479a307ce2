/*
 * Shrinks a kerning matrix by merging equal rows, then equal columns, noting each glyph's class.
 */
#include "KerningTable.h"

#include <algorithm>

namespace fontgen {

namespace {

// Returns the distinct rows and notes, for each original row, which of them it is.
Matrix distinctRows(const Matrix& matrix, std::vector<int>& classes) {
    Matrix distinct;
    for (const auto& row : matrix) {
        const auto match = std::find(distinct.begin(), distinct.end(), row);
        // A new row gets the index that push_back is about to give it.
        classes.push_back(static_cast<int>(match - distinct.begin()));
        if (match == distinct.end()) {
            distinct.push_back(row);
        }
    }
    return distinct;
}

Matrix transposed(const Matrix& matrix) {
    Matrix result(matrix.front().size());
    for (const auto& row : matrix) {
        for (size_t column = 0; column < row.size(); ++column) {
            result[column].push_back(row[column]);
        }
    }
    return result;
}

} // namespace

KerningTable::KerningTable(const Matrix& pairs) {
    // Pairs {{0,1,1},{0,1,1}} give leftClasses 0,0, rightClasses 0,1,1 and values {{0,1}}; there
    // must be at least one row.
    values = transposed(distinctRows(transposed(distinctRows(pairs, leftClasses)), rightClasses));
}

} // namespace fontgen
