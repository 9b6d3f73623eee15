// Stand-in for the movement search until its window is part of the build:
// nothing is ever picked. A weak definition, so the real one wins.
#if !__has_include("movements/ui/ChkMov.h")
class QWidget;
namespace vestra {
class ChkMov {
public:
    static long Cerca(QWidget* parent);
};
__attribute__((weak)) long ChkMov::Cerca(QWidget*)
{
    return 0;
}
} // namespace vestra
#endif
