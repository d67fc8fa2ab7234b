/*
 * Writes the route master as nodes and the stage master as edges, building the DOT text in a
 * stream. Node names come from nodeName on both sides, which is what ties an edge to its routes,
 * and labels go through quote, so master text cannot break the syntax. Whether a node is drawn as
 * an ending is decided by the same test the other checks use.
 */
#include "tools/check/RouteGraph.h"

#include "core/VelmUtil.h"
#include "tools/check/RouteEventFiles.h"

#include <sstream>

namespace {

// A DOT string body: quotes and backslashes escaped; a line break becomes DOT's own "\n".
std::string quote(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text) {
        // The backslash goes in before the character itself, so a"b comes out as "a\"b".
        if (c == '"' || c == '\\')
            quoted += '\\';
        if (c == '\n')
            quoted += "\\n";
        else if (c != '\r')
            quoted += c;
    }
    return quoted + "\"";
}

std::string nodeName(int routeId) {
    return "r" + std::to_string(routeId);
}

} // namespace

std::string RouteGraph::toDot(const MasterTable& stageTable, const MasterTable& routeTable) {
    std::ostringstream dot;
    dot << "digraph routes {\n"
        << "  rankdir=LR;\n"
        << "  node [shape=box, style=rounded, fontname=\"Noto Sans CJK JP\"];\n"
        << "  edge [fontname=\"Noto Sans CJK JP\", fontsize=10];\n";
    for (const MasterRow& row : routeTable) {
        if (row.empty())
            continue;
        int id = VelmUtil::getColumnInt(row, 0);
        // The label holds a real line break, which quote then turns into DOT's escape.
        std::string label = std::to_string(id) + ": " + VelmUtil::getColumnText(row, 1) + "年\n" +
                            VelmUtil::getColumnText(row, 2);
        dot << "  " << nodeName(id) << " [label=" << quote(label)
            << (RouteEventFiles::checkIsEnding(id, routeTable) ? ", shape=doubleoctagon" : "") << "];\n";
    }
    for (const MasterRow& row : stageTable) {
        if (row.size() < 4)
            continue;
        std::string label = VelmUtil::getColumnText(row, 5) + "\n" + VelmUtil::getColumnText(row, 4);
        // If an edge names a route without a row of its own, Graphviz makes a plain node for it,
        // labelled with its name, such as r12.
        dot << "  " << nodeName(VelmUtil::getColumnInt(row, 2)) << " -> "
            << nodeName(VelmUtil::getColumnInt(row, 3)) << " [label=" << quote(label) << "];\n";
    }
    dot << "}\n";
    return dot.str();
}
