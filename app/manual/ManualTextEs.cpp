/*
 * Builds the Spanish table of manual texts: a list of ManualTopicText entries, each with its index
 * heading, its title and the texts of its sections in reading order. An entry carries no key,
 * section kind or picture name, so the place of a text in the nested lists is what ties it to the
 * topic's fixed shape. Adding, dropping or moving a text therefore has to go along with the same
 * change to that shape and to the tables of the other languages. The table is built on the first
 * call and shared by reference from then on.
 */
#include "app/manual/ManualTopicText.h"

// The manual in Spanish.

namespace mw {

// Every call returns a reference to the same list, so a caller can keep the reference, or a
// pointer into the list, until static objects are destroyed at exit. The pointers inside lead to
// string literals, which last for the whole run; copying a ManualTopicText copies these pointers
// and not the letters, and the copy stays valid. The list is const, so readers on several threads
// can share it without a lock. Nothing is worked out from the program's state: keys such as F1 and
// folder names such as "shop-data" are plain words here and do not follow a change made elsewhere.
const std::vector<ManualTopicText>& manualTextEs() {
    // Each inner brace is one section, and each comma inside it starts a new step. "Vender en la
    // caja" has six sections; its second holds five strings, the five steps of a sale, while the
    // others hold one string each. Neighbouring literals without a comma are joined by the
    // compiler: the first section of "Primeros pasos" is written as four literals but is one text.
    // A comma lost between two steps would thus merge them without an error, and a comma added
    // inside a sentence would split it. The space at the end of a broken literal keeps the words
    // apart at the join.
    static const std::vector<ManualTopicText> topics{
        {"Lo básico",
         "Primeros pasos",
         {{"Mirrowen guarda todos los datos de la tienda en este equipo, en la carpeta \"shop-data\" junto "
           "al programa. "
           "La base de datos está cifrada y su clave está protegida para su cuenta de usuario en este "
           "equipo."},
          {"En el primer inicio, escriba el nombre de la tienda, su país y la cuenta del propietario, y "
           "elija el tipo de negocio.",
           "Inicie sesión con su usuario y contraseña. Mirrowen le recuerda hasta que cierre la sesión.",
           "Elija una sección en la barra lateral. En una ventana estrecha las secciones están en la barra "
           "inferior."},
          {"La pantalla de inicio de sesión."},
          {"La barra superior muestra dónde está, el cuadro Ir a (Ctrl+K) para saltar a cualquier sitio, si "
           "su caja está abierta, "
           "el cambio entre claro y oscuro, y Cerrar sesión."},
          {"Pulse Ctrl+K para saltar a cualquier pantalla."},
          {"Pulse F1 en cualquier momento para abrir este manual en el idioma del programa."}}},
        {"Lo básico",
         "El panel",
         {{"El panel es la primera pantalla tras iniciar sesión. Muestra las ventas de hoy, el dinero "
           "cobrado y lo que requiere atención."},
          {"El día de hoy de un vistazo."},
          {"Toque una fila de Requiere atención para ir directamente a la pantalla que lo resuelve, como las "
           "existencias bajas en Inventario."}}},
        {"Vender",
         "Vender en la caja",
         {{"La caja es donde se vende. Abra la caja con el efectivo del cajón antes de la primera venta de "
           "su turno."},
          {"Escanee un código de barras o busque un producto y tóquelo para añadirlo a la venta.",
           "Cambie la cantidad de una línea con los botones más y menos, o escríbala.",
           "Elija un cliente cuando la venta vaya a su cuenta o sume puntos de fidelidad.",
           "Pulse Cobrar, reciba el dinero y termine la venta.",
           "Imprima o comparta el recibo si el cliente lo quiere."},
          {"Una venta con dos artículos, lista para cobrar."},
          {"Los artículos pesados piden el peso, los que llevan número de serie piden el número y los que "
           "tienen opciones le piden elegirlas."},
          {"Puede aparcar una venta y retomarla después, aplicar un descuento dentro de su límite, dividir "
           "el pago o guardar la venta como presupuesto."},
          {"Al final de su turno, cierre la caja y cuente el efectivo. Mirrowen muestra lo que debería haber "
           "en el cajón."}}},
        {"Vender",
         "Cobrar",
         {{"Pulse Cobrar para abrir la hoja de pago.",
           "Elija el método: efectivo, tarjeta, dinero móvil o tarjeta regalo.",
           "En efectivo, escriba el importe entregado; el cambio aparece al instante.",
           "Pulse Terminar para registrar la venta."},
          {"La hoja de pago."},
          {"Una tarjeta regalo paga con su saldo; su código se comprueba antes de terminar la venta."},
          {"Los precios de la caja incluyen impuestos cuando en Ajustes los precios de la tienda están "
           "configurados para incluirlos."}}},
        {"Vender",
         "Historial de ventas y devoluciones",
         {{"El historial de ventas muestra cada venta, la más reciente primero, con su número de recibo, "
           "cliente y total."},
          {"Historial de ventas."},
          {"Busque la venta por su número, fecha o cliente.", "Ábrala y pulse Devolver.",
           "Elija los artículos y cantidades que vuelven y confirme el reembolso."},
          {"Para comprobar una garantía, busque el número de serie del artículo: se abre la venta de la que "
           "procede."}}},
        {"Existencias y compras",
         "Productos, categorías y unidades",
         {{"Inventario guarda sus productos con sus precios, existencias, categorías y unidades."},
          {"La lista de productos."},
          {"Pulse Añadir producto.",
           "Escriba el nombre, el precio y el código de barras, y elija la categoría y la unidad.",
           "Añada una foto y el fabricante, si lo desea.", "Guarde. El producto se puede vender al momento."},
          {"Filtre la lista por categoría o nivel de existencias, e imprima etiquetas con código de barras "
           "para el estante."},
          {"Las funciones extra de producto, como lotes, números de serie u opciones, se activan en "
           "Ajustes."},
          {"Una conversión de unidades le permite comprar por caja y vender por pieza."}}},
        {"Existencias y compras",
         "Proveedores y fabricantes: no son lo mismo",
         {{"Un proveedor es la empresa a la que compra y paga."},
          {"Un fabricante es quien hace el producto o su marca."},
          {"Un proveedor puede entregar productos de muchos fabricantes, por eso Mirrowen los mantiene "
           "separados."},
          {"Proveedores, con lo que debe a cada uno."},
          {"Abra Proveedores y pulse Añadir proveedor.", "Escriba el nombre y los datos de contacto.",
           "Registre un pago cuando pague una factura.",
           "Abra un proveedor para ver su libro de facturas y pagos."},
          {"Fabricantes (marcas)."}}},
        {"Existencias y compras",
         "Compras y recepción de mercancía",
         {{"Abra Compras y pulse Nuevo pedido.", "Elija el proveedor y añada los productos y las cantidades.",
           "Envíe el pedido al proveedor.",
           "Cuando llegue la mercancía, pulse Recibir y anote lo que llegó, con lote y caducidad cuando haga "
           "falta."},
          {"Pedidos de compra."},
          {"Recibir suma las existencias y la factura del proveedor. La lista de existencias bajas sugiere "
           "qué pedir."}}},
        {"Personas y dinero",
         "Clientes",
         {{"Clientes guarda a las personas a las que vende, con su teléfono, saldo y puntos de fidelidad."},
          {"Clientes."},
          {"Pulse Añadir cliente y escriba el nombre y el teléfono.",
           "Ponga el tipo mayorista para dar precios de mayorista.",
           "Venda a crédito eligiendo el cliente en la caja.",
           "Registre un pago cuando el cliente salde su cuenta."}}},
        {"Personas y dinero",
         "Informes",
         {{"Los informes muestran ventas, existencias, beneficios y cifras del personal en las fechas que "
           "elija."},
          {"Informes."},
          {"Elija una pestaña de informe.", "Elija el intervalo de fechas.",
           "Pulse Exportar para guardar el informe en un archivo."},
          {"Registre los gastos, como alquiler y sueldos, para que la cuenta de pérdidas y ganancias esté "
           "completa."}}},
        {"Personas y dinero",
         "Personal, roles y permisos",
         {{"Cada persona que usa la caja debe tener su propia cuenta, para que cada venta muestre quién la "
           "hizo."},
          {"Personal."},
          {"Abra Usuarios y pulse Añadir usuario.",
           "Escriba el nombre, el usuario y la contraseña, y elija un rol.",
           "Edite un rol y marque lo que puede hacer en la tabla de permisos.",
           "Fije el descuento máximo que puede dar el rol."},
          {"La tabla de permisos de un rol."},
          {"Solo un propietario puede nombrar a otro propietario. Conserve siempre una cuenta de propietario "
           "con la que pueda entrar."}}},
        {"Configuración",
         "Ajustes",
         {{"Ajustes guarda los datos de la tienda y cómo funciona Mirrowen."},
          {"Ajustes."},
          {"Escriba el nombre, la dirección y el logotipo en el perfil de la tienda.",
           "Active las funciones que necesita y desactive las demás.",
           "Fije las reglas de venta, como impuestos y descuentos.", "Elija la impresora de recibos.",
           "Elija el idioma del programa."},
          {"Las funciones se pueden activar y desactivar."},
          {"Desactivar una función solo la oculta; no se borra ningún dato."}}},
        {"Configuración",
         "Restaurantes y cafeterías",
         {{"Para un restaurante o una cafetería, active las mesas, las opciones y la cocina en Ajustes."},
          {"Añada sus mesas.", "Añada grupos de opciones, como tamaño o ingredientes extra, a sus productos.",
           "Abra una cuenta para una mesa y envíe el pedido; se imprime una comanda para la cocina.",
           "Añada el cargo por servicio y cobre cuando los clientes se vayan."},
          {"Las recetas descuentan los ingredientes de las existencias cada vez que se vende un plato."}}},
        {"Configuración",
         "Copias de seguridad y problemas frecuentes",
         {{"Mirrowen hace copias de seguridad cifradas automáticamente, en la carpeta \"backups\" dentro de "
           "\"shop-data\"."},
          {"Una copia en el mismo equipo se pierde si falla el disco. Copie sus copias de seguridad a una "
           "memoria USB u otro equipo con regularidad."},
          {"También puede hacer una copia cuando quiera y restaurar una copia en Ajustes. La restauración se "
           "aplica en el siguiente inicio, "
           "después de guardar una copia de los datos actuales."},
          {"Abra Ajustes y elija Copias de seguridad.", "Pulse Copiar ahora para hacer una copia.",
           "Para restaurar, elija una copia y pulse Restaurar.",
           "Vuelva a iniciar Mirrowen para terminar la restauración."},
          {"¿No encuentra algo? Escriba una palabra en el cuadro de búsqueda sobre los temas para buscar en "
           "todo el manual."}}},
    };
    // The list was filled when control first passed its declaration, and the language makes other
    // threads wait if they arrive during that first pass; later calls come straight here. It holds
    // fourteen topics in five groups, and a group's heading is repeated in each of its topics
    // rather than nested, so the topics of a group stand together and spell it alike. Accented
    // letters and the opening question mark are stored as bytes in the compiler's encoding for
    // narrow strings, so the file's encoding and the compiler's settings must agree for them to
    // come out right.
    return topics;
}

}  // namespace mw
