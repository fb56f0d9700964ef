// Load-time registration of the GUI library lives in the area files that
// need it (colour and font hooks, translation catalogue). This unit keeps
// the library non-empty while those areas are being filled in.
namespace VelConfigGuiPrivate {
int moduleAnchor = 0;
}
