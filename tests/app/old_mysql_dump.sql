-- A database as an older MySQL server on Windows dumps it (mysqldump, character set latin1),
-- for the install test: the tables of tests/app/old_database.sql as that server kept them
-- (MyISAM, latin1 text holding the Windows code page's bytes, date columns NOT NULL with a
-- default of zeros, `hora_registro` kept "on update", project numbers held as text, a
-- ledger without its last column), and rows as the earlier program wrote them there: dates
-- of zeros where it had none, codes with trailing spaces, accents and ñ, passwords in clear
-- text. This file is itself written in that code page.

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET NAMES latin1 */;
/*!40103 SET @OLD_TIME_ZONE=@@TIME_ZONE */;
/*!40103 SET TIME_ZONE='+00:00' */;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;

CREATE TABLE version (
  Version INT NOT NULL,
  PRIMARY KEY (Version)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Sucursal (
  Sucursal VARCHAR(60) NOT NULL,
  PRIMARY KEY (Sucursal)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Usuarios (
  Cod_Usuario INT NOT NULL AUTO_INCREMENT,
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Password VARCHAR(20) NULL DEFAULT NULL,
  Estado CHAR(1) NULL DEFAULT NULL,
  Cod_Funcionario VARCHAR(20) NULL DEFAULT NULL,
  Online datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  PRIMARY KEY (Cod_Usuario)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Usuario_Permisos (
  Cod_Usuario_Permiso INT NOT NULL AUTO_INCREMENT,
  Cod_Usuario INT NULL DEFAULT NULL,
  Permisos VARCHAR(10) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Usuario_Permiso),
  KEY idx_usuario_permisos_usuario (Cod_Usuario, Permisos),
  KEY idx_usuario_permisos_permiso (Permisos)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE menu (
  Cod_Permiso INT NOT NULL,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Autor VARCHAR(1) NULL DEFAULT NULL,
  orden INT NULL DEFAULT NULL,
  Modulo VARCHAR(60) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Permiso),
  KEY idx_menu_orden (orden)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE usuarios_permisos_cajas (
  Cod_Permiso_Caja INT NOT NULL AUTO_INCREMENT,
  Cod_Caja VARCHAR(20) NULL DEFAULT NULL,
  Cod_Usuario INT NULL DEFAULT NULL,
  Acceso VARCHAR(1) NULL DEFAULT NULL,
  Transferencia VARCHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Permiso_Caja),
  KEY idx_permisos_cajas_usuario (Cod_Usuario, Cod_Caja)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Usuarios_Permisos_Depositos (
  Cod_Permiso_Deposito INT NOT NULL AUTO_INCREMENT,
  Cod_Usuario INT NULL DEFAULT NULL,
  Cod_Deposito VARCHAR(20) NULL DEFAULT NULL,
  Acceder VARCHAR(1) NULL DEFAULT NULL,
  Transferir VARCHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Permiso_Deposito),
  KEY idx_permisos_depositos_usuario (Cod_Usuario, Cod_Deposito)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Lembretes (
  Cod_Lembrete INT NOT NULL AUTO_INCREMENT,
  Cod_Funcionario VARCHAR(20) NULL DEFAULT NULL,
  Estado CHAR(1) NULL DEFAULT NULL,
  Titulo VARCHAR(255) NULL DEFAULT NULL,
  Texto TEXT NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Lembrete),
  KEY idx_lembretes_funcionario (Cod_Funcionario, Estado)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Mensages (
  Cod_Mensage INT NOT NULL AUTO_INCREMENT,
  Fecha_Envio datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Emisor VARCHAR(60) NULL DEFAULT NULL,
  Receptor VARCHAR(60) NULL DEFAULT NULL,
  Mensage TEXT NULL DEFAULT NULL,
  Estado CHAR(1) NULL DEFAULT NULL,
  Reservado_6 VARCHAR(255) NULL DEFAULT NULL,
  Asunto VARCHAR(255) NULL DEFAULT NULL,
  Fecha_Lectura datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  PRIMARY KEY (Cod_Mensage),
  KEY idx_mensages_receptor (Receptor, Estado, Fecha_Envio, Emisor),
  KEY idx_mensages_emisor (Emisor, Estado, Fecha_Envio)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Cambio (
  Cod_Cambio INT NOT NULL AUTO_INCREMENT,
  Fecha date NOT NULL DEFAULT '0000-00-00',
  USD_GS DECIMAL(18,2) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Cambio),
  KEY idx_cambio_fecha (Fecha)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Movimientos (
  Cod_Movimientos INT NOT NULL AUTO_INCREMENT,
  Serie VARCHAR(10) NULL DEFAULT NULL,
  Fecha date NOT NULL DEFAULT '0000-00-00',
  Venc date NOT NULL DEFAULT '0000-00-00',
  Cod_Cliente VARCHAR(20) NULL DEFAULT NULL,
  Cliente VARCHAR(255) NULL DEFAULT NULL,
  Cod_Produto VARCHAR(20) NULL DEFAULT NULL,
  Produto VARCHAR(255) NULL DEFAULT NULL,
  Lanz INT NULL DEFAULT NULL,
  Factura_Legal VARCHAR(60) NULL DEFAULT NULL,
  Cantidad DECIMAL(18,2) NULL DEFAULT NULL,
  Precio_Unitario DECIMAL(18,2) NULL DEFAULT NULL,
  Valor DECIMAL(18,2) NULL DEFAULT NULL,
  Recibo VARCHAR(60) NULL DEFAULT NULL,
  Descuento_Valor DECIMAL(18,2) NULL DEFAULT NULL,
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Clase_Movimiento VARCHAR(20) NULL DEFAULT NULL,
  Cod_Cuenta VARCHAR(20) NULL DEFAULT NULL,
  Cuenta VARCHAR(255) NULL DEFAULT NULL,
  Obs VARCHAR(1000) NULL DEFAULT NULL,
  Reg_Status CHAR(1) NULL DEFAULT NULL,
  Reservado_22 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_23 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_24 VARCHAR(255) NULL DEFAULT NULL,
  Confirmado_Pendiente CHAR(1) NULL DEFAULT NULL,
  Ciudad VARCHAR(100) NULL DEFAULT NULL,
  Cod_Vendedor VARCHAR(20) NULL DEFAULT NULL,
  Vendedor VARCHAR(255) NULL DEFAULT NULL,
  Valor_Pago DECIMAL(18,2) NULL DEFAULT NULL,
  Cuenta_Entrada DECIMAL(18,2) NULL DEFAULT NULL,
  Cuenta_Salida DECIMAL(18,2) NULL DEFAULT NULL,
  Valor_Exenta DECIMAL(18,2) NULL DEFAULT NULL,
  Valor_Iva_5 DECIMAL(18,2) NULL DEFAULT NULL,
  Valor_Iva_10 DECIMAL(18,2) NULL DEFAULT NULL,
  Cod_Central_Costo VARCHAR(20) NULL DEFAULT NULL,
  Central_Costo VARCHAR(255) NULL DEFAULT NULL,
  Cod_Tipo_Gasto VARCHAR(20) NULL DEFAULT NULL,
  Tipo_Gasto VARCHAR(255) NULL DEFAULT NULL,
  Fecha_Cobro date NOT NULL DEFAULT '0000-00-00',
  Hora TIME NULL DEFAULT NULL,
  Con_Factura CHAR(1) NULL DEFAULT NULL,
  Cod_Vehiculo VARCHAR(20) NULL DEFAULT NULL,
  Vehiculo VARCHAR(255) NULL DEFAULT NULL,
  Moneda VARCHAR(5) NULL DEFAULT NULL,
  Credito_contado CHAR(1) NULL DEFAULT NULL,
  Lanz_Caja INT NULL DEFAULT NULL,
  Cod_Funcionario VARCHAR(20) NULL DEFAULT NULL,
  Funcionario VARCHAR(255) NULL DEFAULT NULL,
  Cod_Asiento_rh VARCHAR(20) NULL DEFAULT NULL,
  Asiento_rh VARCHAR(255) NULL DEFAULT NULL,
  RH_Credito DECIMAL(18,2) NULL DEFAULT NULL,
  RH_Debito DECIMAL(18,2) NULL DEFAULT NULL,
  Lanz_rh INT NULL DEFAULT NULL,
  Debito_Credito_rh CHAR(1) NULL DEFAULT NULL,
  Reservado_55 VARCHAR(255) NULL DEFAULT NULL,
  Cambio DECIMAL(18,2) NULL DEFAULT NULL,
  Cod_Proveedor VARCHAR(20) NULL DEFAULT NULL,
  Proveedor VARCHAR(255) NULL DEFAULT NULL,
  Doc_descuento VARCHAR(60) NULL DEFAULT NULL,
  Reservado_60 VARCHAR(255) NULL DEFAULT NULL,
  Cod_Chequera VARCHAR(20) NULL DEFAULT NULL,
  N_chequera VARCHAR(30) NULL DEFAULT NULL,
  N_cheque VARCHAR(30) NULL DEFAULT NULL,
  Cod_proyecto VARCHAR(20) NULL DEFAULT NULL,
  Proyecto VARCHAR(255) NULL DEFAULT NULL,
  Ruc VARCHAR(40) NULL DEFAULT NULL,
  Valor_Iva_100 DECIMAL(18,2) NULL DEFAULT NULL,
  Kilometrage VARCHAR(30) NULL DEFAULT NULL,
  Pago_Cheque CHAR(1) NULL DEFAULT NULL,
  Fobrix CHAR(1) NULL DEFAULT NULL,
  Cod_Viatico VARCHAR(20) NULL DEFAULT NULL,
  hora_registro datetime NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  Fecha_Generado datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Pago_Adelantado_Credito DECIMAL(18,2) NULL DEFAULT NULL,
  Stock_Entrada DECIMAL(18,2) NULL DEFAULT NULL,
  Stock_Salida DECIMAL(18,2) NULL DEFAULT NULL,
  Deposito VARCHAR(20) NULL DEFAULT NULL,
  Precio DECIMAL(18,2) NULL DEFAULT NULL,
  Conmodato VARCHAR(60) NULL DEFAULT NULL,
  Cod_Tecnico_2 VARCHAR(20) NULL DEFAULT NULL,
  Tipo_Serv VARCHAR(60) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Movimientos),
  KEY idx_mov_lanz (Lanz),
  KEY idx_mov_lanz_caja (Lanz_Caja),
  KEY idx_mov_lanz_rh (Lanz_rh),
  KEY idx_mov_cuenta_fecha_cobro (Cod_Cuenta, Fecha_Cobro, Cuenta_Entrada, Cuenta_Salida),
  KEY idx_mov_serie_sucursal_fecha (Serie, Sucursal, Fecha),
  KEY idx_mov_serie_fecha_cobro (Serie, Fecha_Cobro),
  KEY idx_mov_proyecto_tipo_gasto (Cod_proyecto, Cod_Tipo_Gasto),
  KEY idx_mov_tipo_gasto_fecha_cobro (Cod_Tipo_Gasto, Fecha_Cobro),
  KEY idx_mov_viatico (Cod_Viatico),
  KEY idx_mov_cliente (Cod_Cliente, Serie, Moneda),
  KEY idx_mov_proveedor (Cod_Proveedor, Serie, Moneda),
  KEY idx_mov_funcionario (Cod_Funcionario, Serie),
  KEY idx_mov_chequera (Cod_Chequera, Cod_Cuenta)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Cuentas (
  Cod_Cuenta INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Moneda VARCHAR(5) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Reservado_4 VARCHAR(255) NULL DEFAULT NULL,
  Banco CHAR(1) NULL DEFAULT NULL,
  Orden INT NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Cuenta),
  KEY idx_cuentas_descripcion (Descripcion),
  KEY idx_cuentas_banco_orden (Banco, Orden)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Chequeras (
  Cod_Chequera INT NOT NULL AUTO_INCREMENT,
  N_chequera VARCHAR(30) NULL DEFAULT NULL,
  Tipo_Cheque VARCHAR(30) NULL DEFAULT NULL,
  Cod_Banco VARCHAR(20) NULL DEFAULT NULL,
  Habilitada CHAR(1) NULL DEFAULT NULL,
  N_ch_Inicio BIGINT NULL DEFAULT NULL,
  N_Ch_Fin BIGINT NULL DEFAULT NULL,
  Fecha_Adquisicion date NOT NULL DEFAULT '0000-00-00',
  PRIMARY KEY (Cod_Chequera),
  KEY idx_chequeras_banco (Cod_Banco, Habilitada),
  KEY idx_chequeras_numero (N_chequera)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE ruc_set (
  Cod_Ruc INT NOT NULL AUTO_INCREMENT,
  ci BIGINT NULL DEFAULT NULL,
  Razon_Social VARCHAR(255) NULL DEFAULT NULL,
  Digito_Verificador VARCHAR(2) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Ruc),
  KEY idx_ruc_set_ci (ci)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Proveedores (
  Cod_Proveedores INT NOT NULL AUTO_INCREMENT,
  Ci VARCHAR(30) NULL DEFAULT NULL,
  Ruc VARCHAR(30) NULL DEFAULT NULL,
  Ruc_Id VARCHAR(5) NULL DEFAULT NULL,
  Proveedor VARCHAR(255) NULL DEFAULT NULL,
  Proveedor_Fantasia VARCHAR(255) NULL DEFAULT NULL,
  Produtos VARCHAR(500) NULL DEFAULT NULL,
  Telefone_1 VARCHAR(60) NULL DEFAULT NULL,
  Telefone_2 VARCHAR(60) NULL DEFAULT NULL,
  Telefone_3 VARCHAR(60) NULL DEFAULT NULL,
  Email VARCHAR(255) NULL DEFAULT NULL,
  Ciudad VARCHAR(100) NULL DEFAULT NULL,
  Contacto_1 VARCHAR(255) NULL DEFAULT NULL,
  Contacto_1_Dato VARCHAR(255) NULL DEFAULT NULL,
  Contacto_2 VARCHAR(255) NULL DEFAULT NULL,
  Contacto_2_Dato VARCHAR(255) NULL DEFAULT NULL,
  Contacto_3 VARCHAR(255) NULL DEFAULT NULL,
  Contacto_3_Dato VARCHAR(255) NULL DEFAULT NULL,
  Contacto_4 VARCHAR(255) NULL DEFAULT NULL,
  Contacto_4_Dato VARCHAR(255) NULL DEFAULT NULL,
  Obs TEXT NULL DEFAULT NULL,
  Fecha_Registro datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  PRIMARY KEY (Cod_Proveedores),
  KEY idx_proveedores_ruc (Ruc),
  KEY idx_proveedores_nombre (Proveedor)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Central_Costo (
  Cod_Central_Costos INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Central_Costos),
  KEY idx_central_costo_descripcion (Descripcion)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Tipo_Gasto (
  Cod_Tipo_Gasto INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Cod_Central_Costo VARCHAR(20) NULL DEFAULT NULL,
  Central_Costo VARCHAR(255) NULL DEFAULT NULL,
  Clasificacion_Contable VARCHAR(20) NULL DEFAULT NULL,
  Modulo_Custo VARCHAR(20) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Tipo_Gasto),
  KEY idx_tipo_gasto_centro (Cod_Central_Costo, Descripcion),
  KEY idx_tipo_gasto_descripcion (Descripcion)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Vehiculos (
  Cod_Vehiculo INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Antiguedad date NOT NULL DEFAULT '0000-00-00',
  Kilometraje VARCHAR(20) NULL DEFAULT NULL,
  Chapa_Vehiculo VARCHAR(20) NULL DEFAULT NULL,
  Anio VARCHAR(4) NULL DEFAULT NULL,
  Combustible VARCHAR(30) NULL DEFAULT NULL,
  Es_Deposito CHAR(1) NULL DEFAULT NULL,
  Habilitado CHAR(1) NULL DEFAULT NULL,
  Chasis VARCHAR(60) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Vehiculo),
  KEY idx_vehiculos_descripcion (Descripcion, Habilitado)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Depositos (
  Cod_Deposito INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Cod_Vehiculo VARCHAR(20) NULL DEFAULT NULL,
  Es_Vehiculo CHAR(1) NULL DEFAULT NULL,
  Reservado_5 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_6 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_7 VARCHAR(255) NULL DEFAULT NULL,
  Habilitado CHAR(1) NULL DEFAULT NULL,
  Reservado_9 VARCHAR(255) NULL DEFAULT NULL,
  AUX VARCHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Deposito)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Sub_Grupo (
  Cod_Sub_Grupo INT NOT NULL AUTO_INCREMENT,
  Sub_Grupo VARCHAR(255) NULL DEFAULT NULL,
  Cod_Grupo VARCHAR(20) NULL DEFAULT NULL,
  Grupo VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Sub_Grupo),
  KEY idx_sub_grupo_grupo (Grupo)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE produtos (
  Cod_Produtos INT NOT NULL AUTO_INCREMENT,
  Produto VARCHAR(255) NULL DEFAULT NULL,
  Cod_Grupo VARCHAR(20) NULL DEFAULT NULL,
  Grupo VARCHAR(255) NULL DEFAULT NULL,
  Cod_Sub_Grupo VARCHAR(20) NULL DEFAULT NULL,
  Subgrupo VARCHAR(255) NULL DEFAULT NULL,
  Unidad VARCHAR(10) NULL DEFAULT NULL,
  Precio_Compra DECIMAL(18,2) NULL DEFAULT NULL,
  Precio_Venta_Contado DECIMAL(18,2) NULL DEFAULT NULL,
  Precio_Venta_Credito DECIMAL(18,2) NULL DEFAULT NULL,
  Stock_Minimo DECIMAL(18,2) NULL DEFAULT NULL,
  Obs TEXT NULL DEFAULT NULL,
  Reservado_12 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_13 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_14 VARCHAR(255) NULL DEFAULT NULL,
  Cod_Provedor VARCHAR(20) NULL DEFAULT NULL,
  Provedor VARCHAR(255) NULL DEFAULT NULL,
  Reservado_17 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_18 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_19 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_20 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_21 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_22 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_23 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_24 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_25 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_26 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_27 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_28 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_29 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_30 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_31 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_32 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_33 VARCHAR(255) NULL DEFAULT NULL,
  Autorizado CHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Produtos),
  KEY idx_produtos_produto (Produto)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Clientes (
  Cod_Cliente INT NOT NULL AUTO_INCREMENT,
  CI VARCHAR(30) NULL DEFAULT NULL,
  Ruc VARCHAR(30) NULL DEFAULT NULL,
  Nombre VARCHAR(255) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Fantasia VARCHAR(255) NULL DEFAULT NULL,
  Telefono VARCHAR(60) NULL DEFAULT NULL,
  Direccion TEXT NULL DEFAULT NULL,
  Barrio VARCHAR(100) NULL DEFAULT NULL,
  Ciudad VARCHAR(100) NULL DEFAULT NULL,
  Observacion TEXT NULL DEFAULT NULL,
  Ruc_Id VARCHAR(5) NULL DEFAULT NULL,
  Telefono_2 VARCHAR(60) NULL DEFAULT NULL,
  Telefono_3 VARCHAR(60) NULL DEFAULT NULL,
  Email VARCHAR(255) NULL DEFAULT NULL,
  Firmante VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Per_1 VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Per_2 VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Per_1_Dato VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Per_2_Dato VARCHAR(255) NULL DEFAULT NULL,
  Nacionalidad VARCHAR(60) NULL DEFAULT NULL,
  Reservado_21 VARCHAR(255) NULL DEFAULT NULL,
  Estado_Cliente CHAR(1) NULL DEFAULT NULL,
  Reservado_23 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_24 VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Com_1 VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Com_1_Dato VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Com_2 VARCHAR(255) NULL DEFAULT NULL,
  Referencia_Com_2_Dato VARCHAR(255) NULL DEFAULT NULL,
  Reservado_29 VARCHAR(255) NULL DEFAULT NULL,
  Nascimiento date NOT NULL DEFAULT '0000-00-00',
  Departamento VARCHAR(100) NULL DEFAULT NULL,
  Profesion VARCHAR(100) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Cliente),
  KEY idx_clientes_ci (CI),
  KEY idx_clientes_ruc (Ruc),
  KEY idx_clientes_nombre (Nombre),
  KEY idx_clientes_sucursal (Sucursal, Estado_Cliente)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE proyectos (
  Cod_Mov INT NOT NULL AUTO_INCREMENT,
  Cod_Proyecto VARCHAR(10) NULL DEFAULT NULL,
  Fecha_Ini_Proyecto date NOT NULL DEFAULT '0000-00-00',
  Cod_Cliente VARCHAR(20) NULL DEFAULT NULL,
  Cliente VARCHAR(255) NULL DEFAULT NULL,
  Contacto VARCHAR(255) NULL DEFAULT NULL,
  Telefono VARCHAR(60) NULL DEFAULT NULL,
  Email VARCHAR(255) NULL DEFAULT NULL,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Cod_Proyectista VARCHAR(20) NULL DEFAULT NULL,
  PROYECTISTA VARCHAR(255) NULL DEFAULT NULL,
  Estado VARCHAR(20) NULL DEFAULT NULL,
  Fecha_Modificado datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Usuario_Modificado VARCHAR(60) NULL DEFAULT NULL,
  Reservado_14 VARCHAR(255) NULL DEFAULT NULL,
  Fecha_Contrato_Conf date NOT NULL DEFAULT '0000-00-00',
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Moneda VARCHAR(5) NULL DEFAULT NULL,
  Obs TEXT NULL DEFAULT NULL,
  Reservado_19 VARCHAR(255) NULL DEFAULT NULL,
  Reservado_20 VARCHAR(255) NULL DEFAULT NULL,
  Conf_Habilitada CHAR(1) NULL DEFAULT NULL,
  Cod_Conferente VARCHAR(20) NULL DEFAULT NULL,
  Fecha_Prevista date NOT NULL DEFAULT '0000-00-00',
  Reservado_24 VARCHAR(255) NULL DEFAULT NULL,
  Cod_Indicador VARCHAR(20) NULL DEFAULT NULL,
  Indicador VARCHAR(255) NULL DEFAULT NULL,
  Comision_Indicador DECIMAL(18,2) NULL DEFAULT NULL,
  Comision_Proyectista DECIMAL(18,2) NULL DEFAULT NULL,
  Direccion_Entrega VARCHAR(255) NULL DEFAULT NULL,
  Barrio_Entrega VARCHAR(100) NULL DEFAULT NULL,
  Ciudad_Entrega VARCHAR(100) NULL DEFAULT NULL,
  Departamento_Entrega VARCHAR(100) NULL DEFAULT NULL,
  Tipo_Contrato VARCHAR(20) NULL DEFAULT NULL,
  Fecha_Contrato date NOT NULL DEFAULT '0000-00-00',
  Fecha_Aprovacion date NOT NULL DEFAULT '0000-00-00',
  Usuario_Aprovacion VARCHAR(60) NULL DEFAULT NULL,
  Obs_Aprovacion TEXT NULL DEFAULT NULL,
  Activo CHAR(1) NULL DEFAULT NULL,
  ESTADO_CONF CHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov),
  KEY idx_proyectos_sucursal (Sucursal, Activo, Estado, Cod_Proyecto),
  KEY idx_proyectos_cliente (Cod_Cliente),
  KEY idx_proyectos_conf (ESTADO_CONF)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE proyectos_presentaciones (
  Cod_Ord INT NOT NULL AUTO_INCREMENT,
  Cod_Proyecto INT NULL DEFAULT NULL,
  Fecha_Presentacion date NOT NULL DEFAULT '0000-00-00',
  Presentado_Por VARCHAR(255) NULL DEFAULT NULL,
  Detalles TEXT NULL DEFAULT NULL,
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Ord),
  KEY idx_presentaciones_proyecto (Cod_Proyecto)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE tipo_mueble_linea (
  Cod_Linea INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Linea)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE proyectos_itens (
  Cod_Ord INT NOT NULL AUTO_INCREMENT,
  Cod_Proyecto INT NULL DEFAULT NULL,
  TIPO CHAR(1) NULL DEFAULT NULL,
  Orden_Produto VARCHAR(20) NULL DEFAULT NULL,
  AMBIENTE VARCHAR(255) NULL DEFAULT NULL,
  LINEA VARCHAR(255) NULL DEFAULT NULL,
  Cuerpo VARCHAR(500) NULL DEFAULT NULL,
  Puerta VARCHAR(500) NULL DEFAULT NULL,
  Complemento VARCHAR(500) NULL DEFAULT NULL,
  Tirador VARCHAR(500) NULL DEFAULT NULL,
  Accesorios TEXT NULL DEFAULT NULL,
  Obs TEXT NULL DEFAULT NULL,
  Plazo_entrega VARCHAR(20) NULL DEFAULT NULL,
  CANT DECIMAL(18,2) NULL DEFAULT NULL,
  Precio_Unit DECIMAL(18,2) NULL DEFAULT NULL,
  Valor_total DECIMAL(18,2) NULL DEFAULT NULL,
  Cod_Iten INT NULL DEFAULT NULL,
  Fecha_Registro datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  Reservado_19 VARCHAR(255) NULL DEFAULT NULL,
  Habilitado CHAR(1) NULL DEFAULT NULL,
  Total_XML DECIMAL(18,2) NULL DEFAULT NULL,
  Descuento INT NULL DEFAULT NULL,
  Reservado_23 VARCHAR(255) NULL DEFAULT NULL,
  Estado_Conf CHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Ord),
  KEY idx_itens_proyecto (Cod_Proyecto, Cod_Iten),
  KEY idx_itens_orden (Cod_Proyecto, Orden_Produto)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE proyectos_reservas (
  Cod_Mov INT NOT NULL AUTO_INCREMENT,
  Produto VARCHAR(255) NULL DEFAULT NULL,
  Cantidad DECIMAL(18,2) NULL DEFAULT NULL,
  Precio DECIMAL(18,2) NULL DEFAULT NULL,
  Total DECIMAL(18,2) NULL DEFAULT NULL,
  Cod_proyecto INT NULL DEFAULT NULL,
  Cod_Proveedor VARCHAR(20) NULL DEFAULT NULL,
  Cod_Ambiente INT NULL DEFAULT NULL,
  Reservado_8 VARCHAR(255) NULL DEFAULT NULL,
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  Reservado_10 VARCHAR(255) NULL DEFAULT NULL,
  Proveedor VARCHAR(255) NULL DEFAULT NULL,
  Comisiona CHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov),
  KEY idx_reservas_ambiente (Cod_proyecto, Cod_Ambiente)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE proyectos_forma_pago (
  Cod_Mov INT NOT NULL AUTO_INCREMENT,
  Cod_Proyecto INT NULL DEFAULT NULL,
  Cod_Forma_pago INT NULL DEFAULT NULL,
  Porcentaje_Entrada DECIMAL(18,2) NULL DEFAULT NULL,
  Cantidad_Cuotas INT NULL DEFAULT NULL,
  Fecha_Plan date NOT NULL DEFAULT '0000-00-00',
  Columna INT NULL DEFAULT NULL,
  Porcentaje VARCHAR(20) NULL DEFAULT NULL,
  Valor DECIMAL(18,2) NULL DEFAULT NULL,
  Vencimiento date NOT NULL DEFAULT '0000-00-00',
  Fecha_Registro datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov),
  KEY idx_forma_pago_proyecto (Cod_Proyecto, Cod_Forma_pago)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE lista_produtos_xml (
  Cod INT NOT NULL AUTO_INCREMENT,
  Cod_Ambiente INT NULL DEFAULT NULL,
  Cod_Proyecto INT NULL DEFAULT NULL,
  Cod_Modif_Iten VARCHAR(20) NULL DEFAULT NULL,
  Cod_Ord_xml INT NULL DEFAULT NULL,
  GRUPO VARCHAR(255) NULL DEFAULT NULL,
  FAMILIA VARCHAR(255) NULL DEFAULT NULL,
  REFERENCIA VARCHAR(255) NULL DEFAULT NULL,
  CANTIDAD VARCHAR(60) NULL DEFAULT NULL,
  DESCRIPCION VARCHAR(500) NULL DEFAULT NULL,
  Depth VARCHAR(60) NULL DEFAULT NULL,
  Height VARCHAR(60) NULL DEFAULT NULL,
  Width VARCHAR(60) NULL DEFAULT NULL,
  PRECIO DECIMAL(18,4) NULL DEFAULT NULL,
  USUARIO VARCHAR(60) NULL DEFAULT NULL,
  Fecha_Registro datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  PRIMARY KEY (Cod),
  KEY idx_xml_upload (Cod_Proyecto, Cod_Ambiente, Cod_Ord_xml)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE auditoria_control_impresion_contratos (
  Cod_Mov INT NOT NULL AUTO_INCREMENT,
  cod_imp INT NULL DEFAULT NULL,
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  Fecha_Contrato date NOT NULL DEFAULT '0000-00-00',
  Fecha_Impresion datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Cod_Proyecto INT NULL DEFAULT NULL,
  Cod_Iten INT NULL DEFAULT NULL,
  Cod_Ord INT NULL DEFAULT NULL,
  Tipo_Impresion CHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov),
  KEY idx_auditoria_proyecto (Cod_Proyecto, cod_imp)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE orden_compra (
  Cod_Mov_Orden INT NOT NULL AUTO_INCREMENT,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Fecha_Orden date NOT NULL DEFAULT '0000-00-00',
  Cod_Provedor VARCHAR(20) NULL DEFAULT NULL,
  Proveedor VARCHAR(255) NULL DEFAULT NULL,
  Obs TEXT NULL DEFAULT NULL,
  Telefone VARCHAR(60) NULL DEFAULT NULL,
  Fecha_Factura date NOT NULL DEFAULT '0000-00-00',
  Nro_Factura VARCHAR(60) NULL DEFAULT NULL,
  Estado CHAR(1) NULL DEFAULT NULL,
  USUARIO VARCHAR(60) NULL DEFAULT NULL,
  Lanz_Gasto INT NULL DEFAULT NULL,
  Valor_Abastecido DECIMAL(18,2) NULL DEFAULT NULL,
  Cod_Responsable VARCHAR(20) NULL DEFAULT NULL,
  Responsable VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov_Orden),
  KEY idx_orden_compra_sucursal (Sucursal, Estado),
  KEY idx_orden_compra_lanz (Lanz_Gasto)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE orden_compra_itens (
  Cod_Mov INT NOT NULL AUTO_INCREMENT,
  Cod_Orden INT NULL DEFAULT NULL,
  Cod_Produto VARCHAR(20) NULL DEFAULT NULL,
  Produto VARCHAR(255) NULL DEFAULT NULL,
  Cantidad DECIMAL(18,2) NULL DEFAULT NULL,
  Precio DECIMAL(18,2) NULL DEFAULT NULL,
  Total DECIMAL(18,2) NULL DEFAULT NULL,
  Cod_proyecto VARCHAR(20) NULL DEFAULT NULL,
  Proyecto VARCHAR(255) NULL DEFAULT NULL,
  Cod_Cliente VARCHAR(20) NULL DEFAULT NULL,
  Cliente VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov),
  KEY idx_orden_itens_orden (Cod_Orden, Cod_proyecto),
  KEY idx_orden_itens_produto (Cod_Produto)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE control_viaticos (
  Cod_Mov_Viatico INT NOT NULL AUTO_INCREMENT,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Fecha_Viatico datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Cod_Caja VARCHAR(20) NULL DEFAULT NULL,
  CAJA VARCHAR(255) NULL DEFAULT NULL,
  VALOR DECIMAL(18,2) NULL DEFAULT NULL,
  MONEDA VARCHAR(5) NULL DEFAULT NULL,
  OBS TEXT NULL DEFAULT NULL,
  Fecha_Cierre datetime NOT NULL DEFAULT '0000-00-00 00:00:00',
  Reservado_9 VARCHAR(255) NULL DEFAULT NULL,
  ESTADO CHAR(1) NULL DEFAULT NULL,
  USUARIO VARCHAR(60) NULL DEFAULT NULL,
  Cod_Responsable VARCHAR(20) NULL DEFAULT NULL,
  RESPONSABLE VARCHAR(255) NULL DEFAULT NULL,
  Lanz_Caja INT NULL DEFAULT NULL,
  Usuario_Cierre VARCHAR(60) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Mov_Viatico),
  KEY idx_viaticos_sucursal (Sucursal, ESTADO)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE control_vale_combustibles (
  Cod_Vale INT NOT NULL AUTO_INCREMENT,
  Fecha_Vale date NOT NULL DEFAULT '0000-00-00',
  Cod_Vehiculo VARCHAR(20) NULL DEFAULT NULL,
  Vehiculo VARCHAR(255) NULL DEFAULT NULL,
  Chapa VARCHAR(20) NULL DEFAULT NULL,
  Valor_Vale DECIMAL(18,2) NULL DEFAULT NULL,
  Kilometrage VARCHAR(30) NULL DEFAULT NULL,
  Combustible VARCHAR(60) NULL DEFAULT NULL,
  Cod_Funcionario VARCHAR(20) NULL DEFAULT NULL,
  Funcionario VARCHAR(255) NULL DEFAULT NULL,
  Cod_Surtidor VARCHAR(20) NULL DEFAULT NULL,
  Surtidor VARCHAR(255) NULL DEFAULT NULL,
  Fecha_Abastecido date NOT NULL DEFAULT '0000-00-00',
  Nota_Legal VARCHAR(60) NULL DEFAULT NULL,
  Valor_Abastecido DECIMAL(18,2) NULL DEFAULT NULL,
  Litros DECIMAL(18,2) NULL DEFAULT NULL,
  Precio_Litro DECIMAL(18,2) NULL DEFAULT NULL,
  Estado CHAR(1) NULL DEFAULT NULL,
  Usuario VARCHAR(60) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Lanz INT NULL DEFAULT NULL,
  Cod_Tipo_Gasto VARCHAR(20) NULL DEFAULT NULL,
  Cod_Cliente VARCHAR(20) NULL DEFAULT NULL,
  Cliente VARCHAR(255) NULL DEFAULT NULL,
  Cod_Proyecto VARCHAR(20) NULL DEFAULT NULL,
  Proyecto VARCHAR(255) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Vale),
  KEY idx_vales_sucursal (Sucursal, Estado)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE Funcionarios (
  Cod_Funcionario INT NOT NULL AUTO_INCREMENT,
  Nombre VARCHAR(255) NULL DEFAULT NULL,
  Fecha_Nascimiento date NOT NULL DEFAULT '0000-00-00',
  Fecha_Entrada date NOT NULL DEFAULT '0000-00-00',
  Fecha_Salida date NOT NULL DEFAULT '0000-00-00',
  Sueldo DECIMAL(18,2) NULL DEFAULT NULL,
  Vendedor CHAR(1) NULL DEFAULT NULL,
  Montador CHAR(1) NULL DEFAULT NULL,
  Cargo VARCHAR(100) NULL DEFAULT NULL,
  Mes_Sueldo INT NULL DEFAULT NULL,
  Telefono VARCHAR(60) NULL DEFAULT NULL,
  Sucursal VARCHAR(60) NULL DEFAULT NULL,
  Ci_Ruc VARCHAR(30) NULL DEFAULT NULL,
  Moneda VARCHAR(5) NULL DEFAULT NULL,
  Periodo VARCHAR(60) NULL DEFAULT NULL,
  Habilitado CHAR(1) NULL DEFAULT NULL,
  Departamento VARCHAR(30) NULL DEFAULT NULL,
  Hierarquia CHAR(1) NULL DEFAULT NULL,
  Proyectista CHAR(1) NULL DEFAULT NULL,
  Gerencia CHAR(1) NULL DEFAULT NULL,
  Financiero CHAR(1) NULL DEFAULT NULL,
  Obs TEXT NULL DEFAULT NULL,
  Comercial CHAR(1) NULL DEFAULT NULL,
  Hora_Extra CHAR(1) NULL DEFAULT NULL,
  Noc CHAR(1) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Funcionario),
  KEY idx_funcionarios_nombre (Nombre),
  KEY idx_funcionarios_habilitado (Habilitado, Sucursal)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

CREATE TABLE rrhh_Servicios (
  Cod_Servicios INT NOT NULL AUTO_INCREMENT,
  Descripcion VARCHAR(255) NULL DEFAULT NULL,
  Debito_Credito INT NULL DEFAULT NULL,
  Cod_Tipo_Gasto VARCHAR(20) NULL DEFAULT NULL,
  PRIMARY KEY (Cod_Servicios),
  KEY idx_rrhh_servicios_descripcion (Descripcion)
) ENGINE=MyISAM DEFAULT CHARSET=latin1;

-- The rows.

INSERT INTO version VALUES (11);
INSERT INTO Sucursal VALUES ('QUELMA'),('ENCARNACION');

INSERT INTO Funcionarios (Cod_Funcionario, Nombre, Sucursal, Moneda, Habilitado, Sueldo, Cargo, Fecha_Nascimiento, Fecha_Entrada, Fecha_Salida) VALUES
  (1,'MARTA PEÑA','QUELMA','G$','1',3500000.50,NULL,'1980-05-14','2010-02-01','0000-00-00'),
  (2,'PEDRO RAMÍREZ','QUELMA','G$','1',NULL,NULL,'0000-00-00','0000-00-00','0000-00-00');

INSERT INTO Usuarios (Cod_Usuario, Usuario, Sucursal, Password, Estado, Cod_Funcionario, Online) VALUES
  (1,'GERENTE','TODOS','Clave1',NULL,'1','0000-00-00 00:00:00'),
  (2,'CAJERO','QUELMA','CAJA22','0','2','2016-03-01 17:40:00');
INSERT INTO Usuario_Permisos (Cod_Usuario, Permisos) VALUES (2,'016'),(2,'031 ');

INSERT INTO Cuentas (Cod_Cuenta, Descripcion, Moneda, Sucursal, Reservado_4, Banco, Orden) VALUES
  (1,'CAJA CENTRAL G$ QLM','G$','QUELMA',NULL,'0',NULL),
  (3,'CAJA CHICA G$ QLM','G$','QUELMA',NULL,'0',NULL);
INSERT INTO usuarios_permisos_cajas (Cod_Caja, Cod_Usuario, Acceso, Transferencia) VALUES
  ('1 ',2,'X',NULL),('3',2,'X',NULL);

INSERT INTO Cambio (Fecha, USD_GS) VALUES ('0000-00-00',6900.00),('2016-02-29',7280.50);

INSERT INTO Proveedores (Cod_Proveedores, Proveedor, Ruc, Ruc_Id, Ciudad, Obs, Fecha_Registro) VALUES
  (10,'FERRETERÍA PEÑA','800123','4',NULL,'PAGO – CONTADO','0000-00-00 00:00:00'),
  (11,'MADERAS DEL SUR','800456','1','ENCARNACIÓN',NULL,'2015-07-01 08:00:00');
INSERT INTO Clientes (Cod_Cliente, Nombre, Sucursal, Estado_Cliente, Direccion, Observacion, Nascimiento) VALUES
  (21,'ÑANDUTÍ S.A.','QUELMA','0','AVDA. ESPAÑA',NULL,'0000-00-00');
INSERT INTO proyectos (Cod_Mov, Cod_Proyecto, Fecha_Ini_Proyecto, Cod_Cliente, Cliente, Descripcion, Estado) VALUES
  (1,'1001','2015-11-02','21 ','ÑANDUTÍ S.A.','COCINA','PENDIENTE');

-- The ledger, each row with the time the earlier server recorded: the central box's
-- opening balance, with a collection date of zeros; a payment out of it on 01/03/2016; the
-- small box's opening balance and a collection into it; two expenses on credit of two
-- suppliers, still due, one without a due date (zeros) and one due on 15/03/2016; a sale on
-- credit to the customer, without a due date.
INSERT INTO Movimientos (Cod_Movimientos, Serie, Fecha, Venc, Cod_Cuenta, Cuenta, Obs, Reg_Status,
                         Confirmado_Pendiente, Cuenta_Entrada, Cuenta_Salida, Fecha_Cobro, Hora, Moneda, Lanz,
                         Lanz_Caja, Sucursal, Usuario, Cod_Cliente, Cliente, Produto, Cod_Proveedor, Proveedor,
                         Valor, Valor_Pago, Credito_contado, hora_registro, Fecha_Generado) VALUES
  (1,'TR_B','0000-00-00','0000-00-00','1 ','CAJA CENTRAL G$ QLM','SALDO INICIAL','1','1',1000000.00,NULL,
   '0000-00-00',NULL,'G$',NULL,1,'QUELMA','GERENTE',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,
   '2015-12-31 08:00:00','2015-12-31 08:00:00'),
  (2,'PC','2016-03-01','2016-03-01','1','CAJA CENTRAL G$ QLM','PAGO – PEÑA','1','1',NULL,50000.00,
   '2016-03-01','17:45:00','G$',NULL,2,'QUELMA','CAJERO',NULL,NULL,'PAGO',NULL,NULL,NULL,NULL,NULL,
   '2016-03-01 17:45:00','2016-03-01 17:45:00'),
  (3,'TR_B','2016-01-04','0000-00-00','3','CAJA CHICA G$ QLM','SALDO INICIAL','1','1',800000.00,NULL,
   '2016-01-04',NULL,'G$',NULL,3,'QUELMA','GERENTE',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,
   '2016-01-04 07:30:00','2016-01-04 07:30:00'),
  (4,'L_CC','2016-03-02','2016-03-02','3','CAJA CHICA G$ QLM',NULL,'1','1',150000.00,NULL,
   '2016-03-02','09:15:00','G$',NULL,4,'QUELMA','CAJERO','21','ÑANDUTÍ S.A.','COBRO',NULL,NULL,NULL,NULL,NULL,
   '2016-03-02 09:15:00','2016-03-02 09:15:00'),
  (5,'G','2016-02-20','0000-00-00',NULL,NULL,'TORNILLOS','1','1',NULL,NULL,
   '0000-00-00',NULL,'G$',500,NULL,'QUELMA','GERENTE',NULL,NULL,NULL,'10 ','FERRETERÍA PEÑA',
   100000.50,NULL,'1','2016-02-20 10:05:00','2016-02-20 10:05:00'),
  (6,'G','2016-02-21','2016-03-15',NULL,NULL,'TABLAS','1','1',NULL,NULL,
   '0000-00-00',NULL,'G$',501,NULL,'QUELMA','CAJERO',NULL,NULL,NULL,'11','MADERAS DEL SUR',
   250000.00,NULL,'1','2016-02-21 11:20:00','2016-02-21 11:20:00'),
  (7,'VM','2016-02-25','0000-00-00',NULL,NULL,'MESA','1','1',NULL,NULL,
   '0000-00-00',NULL,'G$',502,NULL,'QUELMA','CAJERO','21 ','ÑANDUTÍ S.A.','MESA',NULL,NULL,
   300000.00,NULL,'1','2016-02-25 16:00:00','2016-02-25 16:00:00');

/*!40101 SET SQL_MODE=@OLD_SQL_MODE */;
/*!40014 SET UNIQUE_CHECKS=@OLD_UNIQUE_CHECKS */;
/*!40103 SET TIME_ZONE=@OLD_TIME_ZONE */;
/*!40101 SET CHARACTER_SET_CLIENT=@OLD_CHARACTER_SET_CLIENT */;
