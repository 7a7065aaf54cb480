#pragma once
// The plain form of the grid search, kept as the reference the fast search must match
// cell for cell: the open cells in a list scanned from the front for the lowest F, then
// the lowest h (the earlier cell on a tie), a hash set of closed cells, and a scan of the
// list to ask whether a cell is open. Costs stay in the cells between searches.
#include <string>
#include <vector>

#include "game/controllers/grid_path_search.h"

namespace grid_oracle {

bool FindPathLinear(NodeArray2D& nodes, Node* start, Node* target, std::vector<Node*>& finalPath);

// A grid of cells from rows of text, row y = line y: '#' blocked, anything else free.
// Cell centres are (x + 0.5, 0, y + 0.5).
void FromText(NodeArray2D& nodes, const std::vector<std::string>& rows);

}  // namespace grid_oracle
