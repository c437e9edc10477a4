/*
 * Orders the four corners of a rectangle for drawing its outline, depending on the quadrants it
 * occupies. getPathVertices sorts the corners by angle first and then corrects that order case by
 * case; some cases also remove a corner, so fewer than four can come back. The quadrant tests run
 * in a fixed sequence and the first match wins: a list naming all four quadrants takes the branch
 * for 3 and 4.
 */
#include "RegionPath/CreateRectSupporter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "RegionPath/ListOffsetExtension.h"

namespace qor {

namespace {

bool has(const std::vector<int>& quadrants, int q) {
    return std::find(quadrants.begin(), quadrants.end(), q) != quadrants.end();
}

}  // namespace

std::vector<Offset> CreateRectSupporter::sortByYAxis(Offset p, Offset q) {
    // Compares distance from the x axis, ignoring the side; on a tie p stays first.
    if (std::abs(q.dy) < std::abs(p.dy)) {
        return {q, p};
    }
    return {p, q};
}

void CreateRectSupporter::_moveElement(std::vector<Offset>& from, std::vector<Offset>& to,
                                       const std::function<bool(const Offset&)>& test) {
    // Moves the first match only and does nothing without one, so corners that no test picks
    // remain in from for the caller to append.
    const auto it = std::find_if(from.begin(), from.end(), test);
    if (it != from.end()) {
        to.push_back(*it);
        from.erase(it);
    }
}

std::vector<Offset> CreateRectSupporter::getPathVertices(const std::vector<Offset>& corners,
                                                         const std::vector<int>& quadrants) {
    if (corners.size() != 4) {
        throw std::invalid_argument("The method supports only in the case that the number of verticeis is 4.");
    }
    std::vector<Offset> order = ListOffsetExtension::sortAngle(corners);

    if (quadrants.size() == 1) {
        bool distinct = true;
        for (std::size_t i = 0; i < corners.size() && distinct; ++i) {
            for (std::size_t j = i + 1; j < corners.size(); ++j) {
                if (corners[i] == corners[j]) {
                    distinct = false;
                    break;
                }
            }
        }
        std::vector<Offset> result;
        // With four different corners, those at the smallest distance from the sensor are left
        // out: (1,1), (3,1), (3,2), (1,2) lose (1,1). Several corners sharing that distance all
        // go.
        if (distinct) {
            double nearest = order.front().distance();
            for (const Offset& o : order) {
                nearest = std::min(nearest, o.distance());
            }
            for (const Offset& o : order) {
                if (o.distance() != nearest) {
                    result.push_back(o);
                }
            }
        } else {
            // Coinciding corners mean a flattened rectangle; one copy of each is kept, the nearest
            // included.
            for (const Offset& o : order) {
                if (std::find(result.begin(), result.end(), o) == result.end()) {
                    result.push_back(o);
                }
            }
        }
        return result;
    }

    if (has(quadrants, 3) && has(quadrants, 4)) {
        const auto a = sortByYAxis(order[0], order[1]);
        const auto b = sortByYAxis(order[2], order[3]);
        // The first pair runs away from the x axis and the second back towards it, so the outline
        // does not cross itself. Pairs (-2,-1), (-2,-3) and (2,-3), (2,-1) come out in just that
        // order.
        return {a.front(), a.back(), b.back(), b.front()};
    }

    if (has(quadrants, 2) && has(quadrants, 3)) {
        std::vector<Offset> onAxis;
        std::vector<Offset> others;
        for (const Offset& o : order) {
            (o.dy == 0.0 ? onAxis : others).push_back(o);
        }
        // The reordering below needs one side lying exactly on the x axis; otherwise the angle
        // order stands.
        if (onAxis.size() != 2) {
            return order;
        }
        // The side on the x axis leads, larger x first, and the other two corners follow in angle
        // order.
        std::stable_sort(onAxis.begin(), onAxis.end(), [](const Offset& a, const Offset& b) { return a.dx > b.dx; });
        onAxis.insert(onAxis.end(), others.begin(), others.end());
        return onAxis;
    }

    if (has(quadrants, 1) && has(quadrants, 2)) {
        std::vector<std::size_t> onAxis;
        for (std::size_t i = 0; i < order.size(); ++i) {
            // A small tolerance instead of an exact zero, so corners a rounding error away from
            // the y axis still count as on it.
            if (std::abs(order[i].dx) < 1e-10) {
                onAxis.push_back(i);
            }
        }
        if (onAxis.size() == 2) {
            const std::size_t nearer =
                order[onAxis[1]].distance() < order[onAxis[0]].distance() ? onAxis[1] : onAxis[0];
            // With two corners on the y axis, a line from the sensor to the farther one already
            // passes the nearer, which is removed. At equal distances the first one goes.
            order.erase(order.begin() + static_cast<std::ptrdiff_t>(nearer));
        }
        return order;
    }

    if (has(quadrants, 1) && has(quadrants, 4)) {
        std::vector<Offset> result;
        // A corner on the sensor leads, followed by one on the y axis, one off both axes and then
        // the rest: (0,0), (0,2), (3,2), (3,0) is such a walk around the rectangle.
        if (std::find(order.begin(), order.end(), Offset{}) != order.end()) {
            _moveElement(order, result, [](const Offset& o) { return o == Offset{}; });
            _moveElement(order, result, [](const Offset& o) { return o.dx == 0.0 && o.dy != 0.0; });
            _moveElement(order, result, [](const Offset& o) { return o.dx != 0.0 && o.dy != 0.0; });
            result.insert(result.end(), order.begin(), order.end());
            return result;
        }
        // Without a corner on the sensor the first two keep their angle order, and only the last
        // two are arranged by falling x.
        result.assign(order.begin(), order.begin() + 2);
        std::vector<Offset> rest(order.begin() + 2, order.end());
        std::stable_sort(rest.begin(), rest.end(), [](const Offset& a, const Offset& b) { return a.dx > b.dx; });
        result.insert(result.end(), rest.begin(), rest.end());
        return result;
    }

    // Reached by the remaining quadrant combinations, an empty list among them; the angle order is
    // used as it is.
    return order;
}

}  // namespace qor
