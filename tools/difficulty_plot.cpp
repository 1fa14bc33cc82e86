/*
 * Builds the SVG text piece by piece in one string, in painting order: background and titles, grid
 * and axis labels, frame, then each player's line, dots and legend entry. Later pieces cover
 * earlier ones, so the order of the appends matters. Two small functions map a level and a win
 * rate to picture coordinates, and everything inside the chart goes through them. Input without
 * rows still gives a valid picture with the frame and the percentage grid.
 */
#include "tools/difficulty_plot.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace tools {

namespace {

constexpr double kWidth = 760, kHeight = 460;
// Margins around the chart, which leave 760 - 70 - 150 = 540 by 460 - 56 - 64 = 340 for the plot.
// The right one is wide because the legend stands in it.
constexpr double kLeft = 70, kRight = 150, kTop = 56, kBottom = 64;

std::string ColourOf(const std::string& player) {
    static const std::map<std::string, std::string> colours = {
        {"idle", "#8c8c8c"},   {"novice", "#d62728"}, {"casual", "#ff7f0e"},
        {"skilled", "#2ca02c"}, {"expert", "#1f77b4"}, {"flawless", "#9467bd"}};
    auto it = colours.find(player);
    // A player not in the table is drawn in black, so two such players share a colour and only the
    // dots' places tell them apart.
    return it != colours.end() ? it->second : "#000000";
}

// Works character by character, so the ampersand of an entity it has just written is not escaped
// again. Quotes pass through unchanged: the result is meant for text between tags, not for an
// attribute value.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}

}  // namespace

std::string DifficultyPlot(const std::vector<BalanceRow>& rows, int runs) {
    std::vector<int> levels;
    std::vector<std::string> players;
    // Levels are sorted afterwards, but players keep the order of their first row, which sets both
    // the legend order and who is painted on top.
    for (const BalanceRow& r : rows) {
        if (std::find(levels.begin(), levels.end(), r.level) == levels.end()) levels.push_back(r.level);
        if (std::find(players.begin(), players.end(), r.player) == players.end())
            players.push_back(r.player);
    }
    std::sort(levels.begin(), levels.end());
    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    // Spaces levels by their place in the sorted list, not by their number: levels 1, 5 and 11
    // land at 70, 340 and 610. A single level goes to the middle, which also avoids dividing by
    // zero.
    auto xOf = [&](int level) {
        auto at = std::find(levels.begin(), levels.end(), level) - levels.begin();
        return levels.size() < 2 ? kLeft + plotW / 2
                                 : kLeft + plotW * double(at) / double(levels.size() - 1);
    };
    // SVG counts y downwards, hence the flip: a rate of 1 is at 56, 0.5 at 226 and 0 at 396.
    auto yOf = [&](double rate) { return kTop + plotH * (1.0 - rate); };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"DejaVu Sans, Verdana, sans-serif\" font-size=\"13\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"17\" font-weight=\"bold\">Difficulty curve: the share "
        "of runs won, by level</text>\n"
        "<text x=\"{2}\" y=\"46\" fill=\"#555555\">{3} runs per level and player, one seed each</text>\n",
        kWidth, kHeight, kLeft, runs);
    // Grid and the win-rate axis.
    for (int p = 0; p <= 100; p += 20) {
        // p stays a whole number so that the labels are exact and the 100% line is not lost to
        // rounding. The label sits 4 lower than its line because y gives the text's baseline.
        const double y = yOf(p / 100.0);
        svg += fmt::format(
            "<line x1=\"{0}\" y1=\"{1:.1f}\" x2=\"{2}\" y2=\"{1:.1f}\" stroke=\"#e0e0e0\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}%</text>\n",
            kLeft, y, kLeft + plotW, kLeft - 8, y + 4, p);
    }
    for (int level : levels) {
        const double x = xOf(level);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1}\" x2=\"{0:.1f}\" y2=\"{2}\" stroke=\"#f0f0f0\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
            x, kTop, kTop + plotH, kTop + plotH + 20, level % 11 == 0 ? "bonus" : std::to_string(level));
    }
    svg += fmt::format(
        "<rect x=\"{0}\" y=\"{1}\" width=\"{2}\" height=\"{3}\" fill=\"none\" stroke=\"#555555\"/>\n"
        "<text x=\"{4:.1f}\" y=\"{5}\" text-anchor=\"middle\">Level</text>\n"
        "<text transform=\"translate(20 {6:.1f}) rotate(-90)\" text-anchor=\"middle\">Runs won</text>\n",
        kLeft, kTop, plotW, plotH, kLeft + plotW / 2, kHeight - 18, kTop + plotH / 2);
    // One line per player, and the legend beside the chart.
    double legendY = kTop + 10;
    for (const std::string& player : players) {
        const std::string colour = ColourOf(player);
        std::string points, dots;
        // The polyline joins points in the order of the rows, so each player's rows must come by
        // rising level or the line doubles back. A player with one row shows only a dot.
        for (const BalanceRow& r : rows) {
            if (r.player != player) continue;
            const double x = xOf(r.level), y = yOf(r.WinRate());
            points += fmt::format("{:.1f},{:.1f} ", x, y);
            dots += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3.5\" fill=\"{}\"/>\n", x, y, colour);
        }
        svg += fmt::format(
            "<polyline points=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2.5\" "
            "stroke-linejoin=\"round\"/>\n{}",
            points, colour, dots);
        // The legend starts 20 right of the plot, at x 630, with its text at 666. Entries are 24
        // apart, so six players take y 66 to 186.
        const double lx = kLeft + plotW + 20;
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" y1=\"{1:.1f}\" x2=\"{2:.1f}\" y2=\"{1:.1f}\" stroke=\"{3}\" stroke-width=\"2.5\"/>\n"
            "<circle cx=\"{4:.1f}\" cy=\"{1:.1f}\" r=\"3.5\" fill=\"{3}\"/>\n"
            "<text x=\"{5:.1f}\" y=\"{6:.1f}\">{7}</text>\n",
            lx, legendY, lx + 28, colour, lx + 14, lx + 36, legendY + 4, Escaped(player));
        legendY += 24;
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tools
