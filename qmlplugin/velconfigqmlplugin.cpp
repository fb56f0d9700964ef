// The engine plug-in of the module orvo.config.
namespace VelConfigQmlPluginPrivate {
int pluginAnchor = 0;
}
