// placeholder until the server lands
namespace devserver {}
