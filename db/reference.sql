-- MARVO reference rows: what every installation needs before its first login.
--
-- Load into a database built from schema.sql, before the first user logs in:
-- the program version the login expects, the grantable permissions, the
-- default branch, and the cost centres, expense types, travel-allowance cash
-- boxes, employee-account entry types and the service-station supplier that
-- screens use by number or by name. Nothing else: customers, suppliers,
-- employees, products, cash boxes, exchange rates and the other branches are
-- the company's own data (db/company-example.sql shows the ones no screen
-- writes; db/demo.sql holds a demo of them all).
--
-- Loading the file again changes nothing: a row whose key exists is left as
-- it stands, also when the company has changed it since.

SET NAMES utf8mb4;

SELECT 'db/reference.sql: the rows every installation needs' AS `the move`;

START TRANSACTION;

-- Program version expected by the login.
INSERT INTO version (Version) VALUES (15)
  ON DUPLICATE KEY UPDATE Version = Version;

-- The default branch: the one the scope "TODOS" works in.
INSERT INTO Sucursal (Sucursal) VALUES ('QUELMA')
  ON DUPLICATE KEY UPDATE Sucursal = Sucursal;

-- Grantable permissions, one row per permission code.
INSERT INTO menu (Cod_Permiso, Descripcion, Autor, orden, Modulo) VALUES
  (1,   'MENU RRHH - CONTROL FUNCIONARIOS',                    '', 1,  'MENU'),
  (2,   'RRHH - LISTAR FUNCIONARIOS DE JERARQUIA A',           '', 2,  'RRHH'),
  (3,   'RRHH - BUSCAR FUNCIONARIOS NO HABILITADOS',           '', 3,  'RRHH'),
  (4,   'RRHH - VER TOTALES DE SUELDOS',                       '', 4,  'RRHH'),
  (5,   'RRHH - ELIMINAR ASIENTO',                             '', 5,  'RRHH'),
  (6,   'RRHH - MODIFICAR DATOS DEL FUNCIONARIO',              '', 6,  'RRHH'),
  (7,   'RRHH - VER SUELDO DEL FUNCIONARIO',                   '', 7,  'RRHH'),
  (8,   'RRHH - GENERAR SUELDO',                               '', 8,  'RRHH'),
  (11,  'MENU CONTROL VIATICOS',                               '', 9,  'MENU'),
  (12,  'GASTOS - CANCELAR GASTO CONFIRMADO',                  '', 10, 'Lanz_Gasto'),
  (13,  'GASTOS - CONFIRMAR GASTO',                            '', 11, 'Lanz_Gasto'),
  (14,  'GASTOS - ELIMINAR GASTO',                             '', 12, 'Lanz_Gasto'),
  (15,  'GASTOS - FATURAR GASTO',                              '', 13, 'Lanz_Gasto'),
  (16,  'MENU CAJA',                                           '', 14, 'MENU'),
  (17,  'CAJA - REPORTE',                                      '', 15, 'Ing_Egre_Caja'),
  (18,  'CAJA - ELIMINAR LANZAMIENTO',                         '', 16, 'Ing_Egre_Caja'),
  (19,  'MENU REPORTES FINANCIERO',                            '', 17, 'MENU'),
  (21,  'MENU RESUMEN GENERAL',                                '', 18, 'MENU'),
  (22,  'MENU PROYECTOS',                                      '', 19, 'MENU'),
  (23,  'PROYECTOS - VER LISTADO DE ITENS XML',                '', 20, 'Control_De_Proyectos'),
  (24,  'PROYECTOS - DESCUENTO MAYOR A 15%',                   '', 21, 'Control_De_Proyectos'),
  (25,  'PROYECTOS - MODIFICAR VALORES DE FACTURACION',        '', 22, 'Control_De_Proyectos'),
  (26,  'MENU FINANCIERO',                                     '', 23, 'MENU'),
  (27,  'MENU COBRAR CUENTAS',                                 '', 24, 'MENU'),
  (28,  'MENU PAGAR CUENTAS',                                  '', 25, 'MENU'),
  (29,  'MENU ORDENS DE COMPRA',                               '', 26, 'MENU'),
  (30,  'MENU VALE COMBUSTIBLE',                               '', 27, 'MENU'),
  (31,  'MENU GASTOS',                                         '', 28, 'MENU'),
  (32,  'PROYECTOS - VER PROYECTOS DE TODOS LOS USUARIOS',     '', 29, 'Control_De_Proyectos'),
  (33,  'PROYECTOS - ELIMINAR PROYECTO',                       '', 30, 'Control_De_Proyectos'),
  (53,  'CLIENTES - ACCESO',                                   '', 31, 'Clientes'),
  (72,  'CLIENTES - VER CLIENTES DE QUELMA',                   '', 32, 'Clientes'),
  (73,  'CLIENTES - VER CLIENTES DE ENCARNACION',              '', 33, 'Clientes'),
  (89,  'PRODUCTOS - MODIFICAR PRECIOS',                       '', 34, 'Cat_Productos'),
  (107, 'GASTOS - ELEGIR SUCURSAL',                            '', 35, 'Lanz_Gasto'),
  (181, 'MENSAGES - GRUPO TORRES',                             '', 36, 'Central_Mensajes'),
  (190, 'CLIENTES - ELIMINAR CLIENTE',                         '', 37, 'Clientes'),
  (274, 'PRODUCTOS - AUTORIZAR PRODUCTO',                      '', 38, 'Cat_Productos'),
  (311, 'PAGAR CUENTAS - MODIFICAR CAMBIO',                    '', 39, 'Pagar_Cuentas')
  ON DUPLICATE KEY UPDATE Cod_Permiso = Cod_Permiso;

-- Cost centres used by fixed code: 2 (purchase orders, projects), 3 (vehicles)
-- and 7 (salaries, commissions, allowance advances).
INSERT INTO Central_Costo (Cod_Central_Costos, Descripcion) VALUES
  (2, 'GASTOS OPERATIVOS'),
  (3, 'GASTOS CON VEHICULOS'),
  (7, 'GASTOS CON FUNCIONARIOS')
  ON DUPLICATE KEY UPDATE Cod_Central_Costos = Cod_Central_Costos;

-- Expense types used by fixed code: 46 (vehicle), 34 35 87 119 121 149 (vehicle
-- with kilometrage; the fuel vouchers offer the types whose name contains
-- "COMBUSTIBLE", 34 excepted), 53 salary, 54 commissions, 97 advances,
-- 117 purchase-order expenses, 176 factory cost.
INSERT INTO Tipo_Gasto (Cod_Tipo_Gasto, Descripcion, Cod_Central_Costo, Central_Costo,
                        Clasificacion_Contable, Modulo_Custo) VALUES
  (34,  'COMBUSTIBLE - CONTROL DE KILOMETRAJE',  '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (35,  'COMBUSTIBLE DIESEL',                    '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (46,  'PEAJES Y ESTACIONAMIENTO',              '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (53,  'SUELDO BASE',                           '7', 'GASTOS CON FUNCIONARIOS', 'PASIVO', 'FIXO'),
  (54,  'COMISIONES',                            '7', 'GASTOS CON FUNCIONARIOS', 'PASIVO', 'VARIABLE'),
  (87,  'COMBUSTIBLE NAFTA',                     '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (97,  'ANTECIPOS',                             '7', 'GASTOS CON FUNCIONARIOS', 'ACTIVO', 'VARIABLE'),
  (117, 'HERRAJES Y OTROS',                      '2', 'GASTOS OPERATIVOS',       'PASIVO', 'VARIABLE'),
  (119, 'MANTENIMIENTO DE VEHICULOS',            '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (121, 'CUBIERTAS Y NEUMATICOS',                '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (149, 'REPUESTOS DE VEHICULOS',                '3', 'GASTOS CON VEHICULOS',    'PASIVO', 'VARIABLE'),
  (176, 'COSTO DE FABRICA',                      '2', 'GASTOS OPERATIVOS',       'PASIVO', 'VARIABLE')
  ON DUPLICATE KEY UPDATE Cod_Tipo_Gasto = Cod_Tipo_Gasto;

-- The travel-allowance cash boxes: 7 in guaraníes and 8 in dollars.
INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Reservado_4, Banco, Orden) VALUES
  (7, 'CAJA VIATICOS G$ QLM',   'G$',  'QUELMA', '', '0', 5),
  (8, 'CAJA VIATICOS U$D QLM',  'U$D', 'QUELMA', '', '0', 6)
  ON DUPLICATE KEY UPDATE Cod_Cuenta = Cod_Cuenta;

-- Types of employee-account entries that the employee screen names
-- (Debito_Credito 0 = credit, 1 = debit): "I.P.S." and "ANTECIPO" are paid
-- out of a cash box, "SUELDO" is the salary.
INSERT INTO rrhh_Servicios (Cod_Servicios, Descripcion, Debito_Credito, Cod_Tipo_Gasto) VALUES
  (1, 'SUELDO',   0, '53'),
  (4, 'ANTECIPO', 1, '97'),
  (5, 'I.P.S.',   1, '53')
  ON DUPLICATE KEY UPDATE Cod_Servicios = Cod_Servicios;

-- The service station of the fuel vouchers is supplier 7; the company fills in
-- its own station's data.
INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Proveedor_Fantasia, Produtos) VALUES
  (7, 'ESTACION DE SERVICIO', 'ESTACION DE SERVICIO', 'COMBUSTIBLES')
  ON DUPLICATE KEY UPDATE Cod_Proveedores = Cod_Proveedores;

-- The database's own identity, which the stations' writes left pending name it by on any
-- node or name of its server: a negative number, which no counter takes, drawn once. A
-- database that has one (a copy restored brings its own) keeps it.
INSERT IGNORE INTO numeradores (nombre, ultimo) VALUES ('base_de_datos', -(FLOOR(RAND() * POW(2, 62)) + 1));

-- A database whose tables are done (a new one made by db/schema.sql, or one that
-- db/adopt-existing.sql has run through to its end) has now finished its installation or
-- its move: the login opens it.
UPDATE estructura SET Nivel = 1 WHERE Nivel = 0;

COMMIT;
