#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "RegionPath/Offset.h"
#include "RegionPath/PathPointLocation.h"
#include "RegionPath/RegionPath.h"

namespace qor {

// The inside test of one path for many points on one line through the sensor (a step's ray).
// Each contour set of the path is crossed with the line once, when it is first needed; a point
// of the line is then located by its position along the line, with the same rules as
// RegionPath::locate (non-zero winding, boundary points inside, the same combinations).
class RayLineClassifier {
public:
    // How a line finds the pieces of a contour set it may meet.
    enum class PieceLookup {
        // Large contour sets list their line pieces by the directions of the lines that may meet
        // them; a line crosses only those listed for its direction (the others give nothing).
        // A contour set held by several nodes is crossed once per line.
        byDirection,
        // Every line crosses every piece, and every node its own contours even where another
        // node holds the same ones (what the lookup by direction must agree with).
        everyPiece,
    };

    // direction must have length 1.
    RayLineClassifier(const RegionPath& path, Offset direction, PieceLookup lookup = PieceLookup::byDirection);
    ~RayLineClassifier();
    // A copy answers as the original and shares what does not change from line to line: one
    // classifier built for a path can be copied for each thread that takes lines of it.
    RayLineClassifier(const RayLineClassifier&);
    RayLineClassifier& operator=(const RayLineClassifier&) = delete;

    // How the crossings of arcs with the line are placed.
    enum class ArcCrossings {
        // With sines and cosines of the arc's parameters, the way the plane test finds them.
        exact,
        // From the arc's axes without trigonometric calls, within a small bound of the exact
        // places. A point that comes within that bound of such a place cannot be classified
        // the exact way: contains() then answers anything and needsExact() becomes true, and the
        // caller turns to the line again with exact crossings and asks again.
        estimated,
    };

    // Turns to another line through the sensor; the crossings are found again when needed.
    void setDirection(Offset direction, ArcCrossings arcs = ArcCrossings::exact);

    // A point on (or within rounding of) the line.
    bool contains(Offset point) const {
        if (!_gapsReady) {
            return containsAnyPoint(point);
        }
        // Clear of both breaks of the gap found last, a point lies in that gap.
        const double along = point.dx * _direction.dx + point.dy * _direction.dy;
        if (_lastGapAbove - along > _clearance && along - _lastGapBelow > _clearance) {
            return _lastGapHeld;
        }
        return containsInLocatedGaps(point);
    }

    // Positions along the line (from, to) outside of which contains() answers false for every
    // point, with the estimated arc crossings as with the exact ones; from > to when the line
    // holds no point.
    std::pair<double, double> heldSpan() const;

    // Whether a point came too near an estimated arc crossing since the last setDirection.
    bool needsExact() const { return _needsExact; }

private:
    struct Node;
    // A piece of a contour: a line between two of the node's points, or an arc.
    struct Piece {
        const PathSegment* arc = nullptr;
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        // For an arc turning at most once: the direction (cos, sin) of its start parameter and
        // how far it turns as a pseudo-angle (4 a whole turn).
        bool turnsOnce = false;
        Offset startDirection{};
        double turnPseudoAngle = 0.0;
        // A circular arc about the sensor meets every line through it at +-radius.
        bool aboutSensor = false;
        double radius = 0.0;
    };
    // The line pieces of the larger contour sets by the directions of the lines through the
    // sensor that may meet them (see buildPieceIndex).
    struct PieceIndex;
    void buildPieceIndex();
    void findSameContours(bool share);
    bool containsInLocatedGaps(Offset point) const;
    void prepareBreaks() const;
    std::pair<double, double> heldSpan(const Node& node) const;
    bool containsAnyPoint(Offset point) const;
    // The number of sorted breaks at or before v (none for NaN), halving without branches.
    static std::size_t breaksAtOrBefore(const double* breaks, std::size_t count, double v) {
        if (count == 0) {
            return 0;
        }
        const double* base = breaks;
        while (count > 1) {
            const std::size_t half = count / 2;
            base = base[half] <= v ? base + half : base;
            count -= half;
        }
        return static_cast<std::size_t>(base - breaks) + (*base <= v ? 1 : 0);
    }
    PathPointLocation locate(const Node& node, Offset point, double along) const;
    PathPointLocation locateInContours(const Node& node, double along) const;
    // Crosses the contours of one node with the line (after those of the nodes before it).
    void prepare(Node& node) const;
    void addArc(const Piece& piece) const;
    // The estimated crossings of an arc from the directions of the roots alone; false (and
    // nothing added) where a root or a turning point lies too close to decide.
    bool addArcEstimate(const Piece& piece) const;
    bool addSensorArcEstimate(const Piece& piece, double fromOff, double toOff) const;
    static std::optional<double> rootTurn(const Piece& piece, double forward, double cosRoot, double sinRoot);
    void pushEstimates(const double* alongs, const int* signs, int found, double alongScale) const;
    void prepareAll() const;
    void propagateLive(bool always = false) const;
    void schedule(std::size_t n);
    void pushCrossing(double along, int sign) const;
    void pushBoundary(double along) const;
    void pushInterval(double from, double to) const;
    void collectBreaks() const;
    // The location of every gap between breaks, from the whole tree at once, as bit masks (gap g
    // is bit g); false when there are too many gaps for one mask.
    bool locateGaps() const;

    Offset _direction;
    ArcCrossings _arcs = ArcCrossings::exact;
    // Estimated arc crossings of the prepared contour sets, and the distance along the line
    // within which a point must be classified with the exact ones.
    mutable std::vector<double> _estimated;
    mutable double _estimateMargin = 0.0;
    mutable bool _needsExact = false;
    // The gap of the last point classified: the next point (often the other probe of the same
    // crossing) is usually in the same gap or a neighbour.
    mutable std::size_t _lastGap = 0;
    // The breaks about the gap found last by its gap alone (infinite beyond the first or last
    // break) and whether the path holds it.
    mutable double _lastGapBelow = 0.0;
    mutable double _lastGapAbove = 0.0;
    mutable bool _lastGapHeld = false;
    // The combination tree, parents before children; the first node is the whole path.
    mutable std::vector<Node> _nodes;
    // The nodes with contours in the order they are crossed with a line: a node that decides is
    // crossed before the subtree of other, and when the line misses it the entries up to skipTo
    // (that subtree's) are passed over.
    struct ScheduleEntry {
        std::size_t node = 0;
        std::size_t other = 0;
        std::size_t skipTo = 0;
        bool decides = false;
    };
    std::vector<ScheduleEntry> _schedule;
    bool _scheduleDecides = false;
    // One past the last node of each node's subtree (a subtree is a run of nodes from its top),
    // and whether an arc lies in it.
    std::vector<std::size_t> _subtreeEnd;
    std::vector<char> _arcsBelow;
    // The nodes that combine two paths, last first.
    std::vector<std::size_t> _operationNodes;
    // The contours of every node as points and pieces (each node's in one piece), and the points
    // in line coordinates for the current line.
    std::vector<Offset> _points;
    std::vector<Piece> _pieces;
    std::shared_ptr<const PieceIndex> _pieceIndex;
    // Per node, whether its pieces are looked up in the index, and the index's bucket for the
    // current line.
    std::vector<char> _indexed;
    std::size_t _bucket = 0;
    // Per node without a combination, the first such node whose contours are the same lines,
    // point for point and bit for bit (itself when none before it is): both meet every line
    // alike, so the lists of the one crossed first for a line serve the other too. A path that
    // unites one fan with several shadows holds the fan once per shadow.
    std::vector<std::uint32_t> _sameContours;
    // Per node, whether another node has the same contours (only those share).
    std::vector<char> _repeated;
    // Per such first node, the pass of prepareAll (counted from one) in which a node of its kind
    // was last crossed with the line, and which node that was; and the pass in which locateGaps
    // last made the gap masks (stretches, winding) of which lists, with the masks.
    mutable std::uint64_t _pass = 0;
    mutable std::vector<std::uint64_t> _crossedInPass;
    mutable std::vector<std::uint32_t> _crossedNode;
    mutable std::uint64_t _maskPass = 0;
    mutable std::vector<std::uint64_t> _maskedInPass;
    mutable std::vector<std::array<std::size_t, 4>> _maskedLists;
    mutable std::vector<std::pair<std::uint64_t, std::uint64_t>> _contourMasks;
    mutable std::vector<std::pair<double, double>> _linePoints;
    // Crossings with the line (position, +1 upward or -1 downward), boundary points and boundary
    // stretches of every node, each node's in one piece.
    mutable std::vector<double> _crossingAlong;
    mutable std::vector<signed char> _crossingSign;
    mutable std::vector<double> _boundary;
    mutable std::vector<std::pair<double, double>> _intervals;
    mutable std::size_t _crossingCount = 0;
    mutable std::size_t _boundaryCount = 0;
    mutable std::size_t _intervalCount = 0;
    // Every boundary position of every contour set along the line, sorted: between two of them
    // (and away from both) the location cannot change. With at most 64 gaps every gap is located
    // at once (_gapHeld: the gaps the path holds); otherwise each is located when first reached.
    mutable bool _breaksReady = false;
    // A point farther than this from both its neighbouring breaks is located by its gap alone.
    mutable double _clearance = 0.0;
    mutable std::vector<double> _breaks;
    mutable bool _gapsLocated = false;
    // Every gap of the line set last is located (_gapHeld holds).
    mutable bool _gapsReady = false;
    mutable std::uint64_t _gapHeld = 0;
    mutable std::vector<signed char> _known;
    mutable std::vector<std::uint64_t> _nodeInside;
    mutable std::vector<std::uint64_t> _nodeBoundary;
    // Per node, what heldSpan(node) gives, found by locateGaps.
    mutable std::vector<std::pair<double, double>> _nodeSpan;
    mutable std::vector<std::pair<std::uint32_t, int>> _ranked;
    // For each place in the crossing list, the rank its crossing had when last searched for: the
    // lines of neighbouring steps mostly keep the order of their breaks.
    mutable std::vector<std::uint32_t> _rankHint;
};

}  // namespace qor
