// grid_path: the walking grid's paths for a level designer, from the command line.
//
//   grid_path [--repeat N] GRID_FILE < queries
//
// GRID_FILE: a first line "W H", then H lines of W characters, '#' a blocked cell and '.'
// a free one; line k is row y = k, character j column x = j. Each line of standard input
// is a query "sx sy tx ty"; for each one a line goes out: the path's cells "x,y"
// separated by spaces, first step first and the target last (the start is not listed),
// an empty line when the start is the target, "none" when the target cannot be reached.
// The search is the game's: the same cells, the same tie-breaks, so the same path the
// runner walks. With --repeat N each query is searched N times and the time per search
// is written to standard error. A bad grid file stops the tool (exit 2) naming the file
// and line; a bad query line prints "error" and the reason on standard error, and the
// tool ends with exit 1.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/controllers/grid_path_search.h"

namespace {

constexpr long kMaxCells = 16L * 1024 * 1024;

[[noreturn]] void Refuse(const std::string& file, int line, const std::string& why) {
    std::cerr << "grid_path: " << file << ": line " << line << ": " << why << "\n";
    std::exit(2);
}

void Chomp(std::string& s) {
    if (!s.empty() && s.back() == '\r') s.pop_back();
}

void ReadGrid(const std::string& file, NodeArray2D& nodes) {
    std::ifstream in(file);
    if (!in) {
        std::cerr << "grid_path: " << file << ": cannot be read\n";
        std::exit(2);
    }
    std::string line;
    if (!std::getline(in, line)) Refuse(file, 1, "empty file: the first line must be \"W H\"");
    Chomp(line);
    std::istringstream head(line);
    long w = 0, h = 0;
    std::string rest;
    if (!(head >> w >> h) || (head >> rest)) Refuse(file, 1, "the first line must be \"W H\", found \"" + line + "\"");
    if (w <= 0 || h <= 0 || w * h > kMaxCells)
        Refuse(file, 1, "W and H must be positive and W × H at most " + std::to_string(kMaxCells));
    nodes.Resize(int(w), int(h));
    for (int y = 0; y < h; ++y) {
        if (!std::getline(in, line)) Refuse(file, y + 2, "missing: the grid has " + std::to_string(h) + " rows");
        Chomp(line);
        if (long(line.size()) != w)
            Refuse(file, y + 2, "row " + std::to_string(y) + " has " + std::to_string(line.size()) + " characters, not " +
                                    std::to_string(w));
        for (int x = 0; x < w; ++x) {
            char c = line[size_t(x)];
            if (c != '#' && c != '.')
                Refuse(file, y + 2, "column " + std::to_string(x) + ": '" + std::string(1, c) + "' is neither '#' nor '.'");
            nodes.At(x, y) = Node(c == '.', {float(x) + 0.5f, 0, float(y) + 0.5f}, x, y);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    long repeat = 0;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--repeat" && i + 1 < argc) {
            char* end = nullptr;
            repeat = std::strtol(argv[++i], &end, 10);
            if (!end || *end || repeat < 1) {
                std::cerr << "grid_path: --repeat needs a count of at least 1\n";
                return 2;
            }
        } else if (a == "--help" || a == "-h") {
            std::cout << "usage: grid_path [--repeat N] GRID_FILE < queries (one \"sx sy tx ty\" per line)\n";
            return 0;
        } else if (file.empty() && (a.empty() || a[0] != '-')) {
            file = a;
        } else {
            std::cerr << "grid_path: unexpected argument " << a << "\nusage: grid_path [--repeat N] GRID_FILE\n";
            return 2;
        }
    }
    if (file.empty()) {
        std::cerr << "usage: grid_path [--repeat N] GRID_FILE < queries\n";
        return 2;
    }
    NodeArray2D nodes;
    ReadGrid(file, nodes);

    GridPathSearch search;
    std::vector<Node*> path;
    std::string line, out;
    int lineNo = 0;
    bool bad = false;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        Chomp(line);
        std::istringstream q(line);
        long sx, sy, tx, ty;
        std::string rest;
        if (!(q >> sx >> sy >> tx >> ty) || (q >> rest)) {
            std::cout << "error\n";
            std::cerr << "grid_path: query line " << lineNo << ": expected \"sx sy tx ty\", found \"" << line << "\"\n";
            bad = true;
            continue;
        }
        if (!nodes.Contains(int(sx), int(sy)) || !nodes.Contains(int(tx), int(ty)) || sx != int(sx) || sy != int(sy) ||
            tx != int(tx) || ty != int(ty)) {
            std::cout << "error\n";
            std::cerr << "grid_path: query line " << lineNo << ": a cell outside the " << nodes.Columns() << " × "
                      << nodes.Rows() << " grid\n";
            bad = true;
            continue;
        }
        Node* s = &nodes.At(int(sx), int(sy));
        Node* t = &nodes.At(int(tx), int(ty));
        path.clear();
        bool found = search.FindPath(nodes, s, t, path);
        if (repeat > 0) {
            auto t0 = std::chrono::steady_clock::now();
            for (long r = 0; r < repeat; ++r) search.FindPath(nodes, s, t, path);
            double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            std::fprintf(stderr, "query line %d: %.2f us per search (%ld searches)\n", lineNo, us / double(repeat),
                         repeat);
        }
        if (!found) {
            std::cout << "none\n";
            continue;
        }
        out.clear();
        for (const Node* n : path) {
            if (!out.empty()) out += ' ';
            out += std::to_string(n->iGridX) + "," + std::to_string(n->iGridY);
        }
        std::cout << out << "\n";
    }
    return bad ? 1 : 0;
}
